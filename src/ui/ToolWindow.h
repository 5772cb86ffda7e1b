#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// A secondary window: a top-level tool window without a parent (disabling the
// main window must not disable it), on top of the others, with a fixed client
// area first shown at the given screen position; closed while it has the
// keyboard, it gives the keyboard back to the main window.
void setUpToolWindow(QWidget *window, QPoint position, QSize clientSize);
