// SPDX-License-Identifier: GPL-3.0-or-later
// Takes a picture of each of the five windows as a person first sees it, from
// the X server's own pixels. Started by tools/screenshots.sh under Xvfb.
//   tarmelon_screenshots CATALOGUE_FOLDER OUTPUT_FOLDER
#include "core/ProgramFolder.h"
#include "support/gui/Controls.h"
#include "ui/windows/Forms.h"
#include "ui/windows/Unit1.h"
#include "ui/windows/Unit2.h"
#include "ui/windows/Unit3.h"
#include "ui/windows/Unit4.h"
#include "ui/windows/Unit5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTextStream>
#include <QTreeWidget>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Lets the window reach the screen and every pending paint finish.
void settle(QWidget *window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 2000 && !(window->windowHandle() && window->windowHandle()->isExposed()))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (timer.elapsed() < 2500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool shoot(QWidget *window, const std::function<void()> &open, const QString &path)
{
    open();
    settle(window);
    const QPixmap picture = window->screen()->grabWindow(window->winId());
    const bool saved = !picture.isNull() && picture.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << " (" << picture.width() << " × "
                        << picture.height() << ")\n";
    window->close();
    settle(Form1);
    return saved;
}

// What the screen shows in a rectangle, windows of every kind included (a
// drop-down list, a tooltip).
bool shootArea(QRect area, const QString &path)
{
    const QPixmap picture = QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                       area.height());
    const bool saved = !picture.isNull() && picture.save(path);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << " (" << picture.width() << " × "
                        << picture.height() << ")\n";
    return saved;
}

// The search window with its nationality list open: eight lines and a bar.
bool shootNationalityList(const QString &path)
{
    Form1->ToolButton4Click();
    settle(Form4);
    ui(Form4).ComboBox1->showPopup();
    settle(Form4);
    const QRect area = Form4->frameGeometry().united(ui(Form4).ComboBox1->view()->window()->frameGeometry());
    const bool saved = shootArea(area.adjusted(-4, -4, 4, 4), path);
    ui(Form4).ComboBox1->hidePopup();
    Form4->close();
    settle(Form1);
    return saved;
}

// A name cut short in the list, and the pointer resting on it.
bool shootWholeName(const QString &path)
{
    QTableView *list = ui(Form1).ListView1;
    const QModelIndex name = list->model()->index(0, 0);
    const QPoint place = list->visualRect(name).center();
    QHelpEvent hover(QEvent::ToolTip, place, list->viewport()->mapToGlobal(place));
    QApplication::sendEvent(list->viewport(), &hover);
    settle(Form1);
    const QPoint corner = list->viewport()->mapToGlobal(QPoint(0, 0));
    return shootArea({corner, QSize(520, 90)}, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage: tarmelon_screenshots CATALOGUE_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir output(arguments[2]);
    // The program reads both its files from the catalogue folder here, as it
    // does when started there from its own folder.
    QDir::setCurrent(arguments[1]);
    tarmelon::setProgramFolder(arguments[1]);
    if (!createForms())
        return 1;

    Form1->show();
    settle(Form1);
    ui(Form1).ListView1->selectRow(0);
    // One city opened, to show that the tree holds the types under it.
    if (QTreeWidgetItem *city = ui(Form1).TreeView1->topLevelItem(0))
        city->setExpanded(true);
    settle(Form1);
    bool all = true;
    const QPixmap main = Form1->screen()->grabWindow(Form1->winId());
    all &= main.save(output.filePath(u"main-window.png"_s));
    QTextStream(stdout) << "wrote " << output.filePath(u"main-window.png"_s) << '\n';

    all &= shootWholeName(output.filePath(u"whole-name.png"_s));
    all &= shoot(Form4, [] { Form1->ToolButton4Click(); }, output.filePath(u"search-window.png"_s));
    all &= shootNationalityList(output.filePath(u"nationality-list.png"_s));
    all &= shoot(Form5, [] { Form1->N12Click(); }, output.filePath(u"about-window.png"_s));
    all &= shoot(Form3, [] { Form1->ToolButton2Click(); }, output.filePath(u"record-editor.png"_s));
    all &= shoot(Form2, [] { Form1->N5Click(); }, output.filePath(u"reference-list-editor.png"_s));
    destroyForms();
    return all ? 0 : 1;
}
