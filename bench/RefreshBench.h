// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// refresh N=… C=… : what follows a stored record, every record listed again
// and the city and type tree rebuilt and painted, against the raw scan.
void runRefreshBench(const std::string &dataFolder);
