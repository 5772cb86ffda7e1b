// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// Shows a secondary window without making it modal and brings it to the front;
// a window already shown only comes to the front.
inline void showWindow(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}
