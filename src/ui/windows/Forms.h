// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

// Creates the five windows in their fixed order, all hidden, running each
// creation handler right after its window is constructed. A failing creation
// handler is reported and start-up goes on; a failure to construct a window is
// reported and ends start-up: the result is then false.
// afterConstruction, when given, sees each window as soon as it exists.
bool createForms(const std::function<void(QWidget *)> &afterConstruction = {});

// Destroys whatever windows exist, the main window last.
void destroyForms();
