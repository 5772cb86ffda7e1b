// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Types text key by key, Cyrillic letters included (QTest::keyClicks takes
// Latin-1 alone); a letter's key is its capital, as keyboards report it.
void typeText(QWidget *widget, const QString &text);
