#pragma once

#include <QFont>

// The windows' font: Liberation Sans at 11 pixels, metrically the interface font
// the window layouts were drawn for, so that their texts fit where placed.
QFont interfaceFont();
