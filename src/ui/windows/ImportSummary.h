// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CatalogueImport.h"

#include <QString>

// The texts of the import window, made from a check.
namespace importsummary {

// What was read: «UTF-8, разделитель — точка с запятой», «книга Excel, лист
// «Организации»»; and the rows above the headings, when there are any.
QString whatWasRead(const tarmelon::CatalogueImport &import, const tarmelon::CatalogueImport::Check &check);
// The file's columns matched to the list's, by the letters a spreadsheet
// shows them under.
QString columns(const tarmelon::CatalogueImport::Check &check);
// The counts in the future tense, the columns left out, and the warnings; or
// the problem that keeps the rows from being stored.
QString counts(const tarmelon::CatalogueImport::Check &check);
// Why a check cannot be stored: its problem, or a line for each problem row.
QString problems(const tarmelon::CatalogueImport::Check &check);

} // namespace importsummary
