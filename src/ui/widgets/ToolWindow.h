// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// A secondary window: a top-level tool window without a parent (disabling the
// main window must not disable it), on top of the others, its client area
// fixed at the size its form gives, first shown at the place its form gives;
// closed while it has the keyboard, it gives the keyboard back to the main
// window. Made once the form is set up.
void setUpToolWindow(QWidget *window);
