// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gui/ImportWindowDriver.h"

#include "ui/windows/ImportWindow.h"

#include <QApplication>
#include <QTimer>

QStringList whileTheImportWindowIsShown(const std::function<void()> &open,
                                        const std::function<void(ImportWindow &)> &answer)
{
    QStringList shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *window = qobject_cast<ImportWindow *>(QApplication::activeModalWidget()); window != nullptr) {
            shown.append(window->summaryText());
            answer(*window);
            // Only a window that the answer left shown is rejected.
            if (window->isVisible())
                window->reject();
        }
    });
    // An interval of 0 fires whenever the event loop is idle, the nested loop of a modal window
    // included, so the window is caught while open() still waits in it.
    watcher.start(0);
    open();
    watcher.stop();
    return shown;
}
