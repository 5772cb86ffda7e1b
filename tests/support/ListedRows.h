#pragma once

#include <QStringList>

class TForm1;

// The main window's result list as "id|name|type|director|city|address|etn"
// lines, each id taken from Ids beside its row.
QStringList listedRows(const TForm1 *form);
