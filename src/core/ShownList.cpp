// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ShownList.h"

namespace tarmelon {

ShownList::~ShownList() = default;

} // namespace tarmelon
