// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ShownList.h"

namespace tarmelon {

ShownList::~ShownList() = default;

} // namespace tarmelon
