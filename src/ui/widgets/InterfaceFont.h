// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The windows' font: Liberation Sans at 11 pixels, metrically the interface font
// the window layouts were drawn for, so that their texts fit where placed.
QFont interfaceFont();

// The about window's informal font: Comfortaa at 13 pixels, a rounded hand
// that has Cyrillic letters (Debian fonts-comfortaa); the casual face the
// window was drawn with has no free counterpart that does.
QFont informalFont();
