// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tarmelon {

// The change history lives in the catalogue, in this table of its own, so
// that a change and its step are written in one transaction. A copy handed
// out leaves it behind.
inline constexpr std::string_view historyTableName = "change_history";

} // namespace tarmelon
