// SPDX-License-Identifier: GPL-3.0-or-later
// The entry routine: the application object, the five windows, the message loop.
#include "ui/windows/Forms.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/QtTranslation.h"
#include "ui/windows/Unit1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Lets a dock or task bar tie the running windows to the menu entry; set
    // before the first window exists. The captions are not touched: the
    // application and display names stay unset.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARMELON_APP_ID));
    QApplication application(argc, argv);
    installQtTranslation();
    // The main window alone decides when the program ends; a tool window left
    // open must not keep it running, nor close it.
    QApplication::setQuitOnLastWindowClosed(false);
    runGuarded([&] {
        if (!createForms())
            return;
        Form1->show();
        QApplication::exec();
    });
    destroyForms();
    return 0;
}
