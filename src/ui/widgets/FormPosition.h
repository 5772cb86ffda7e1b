// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Moves a window to where its form places it on the screen. The code made from
// a form sets a window's size but not its place, so each form keeps the place
// as its property screenPosition.
void placeWhereTheFormSays(QWidget *window);
