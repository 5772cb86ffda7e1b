// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A workbook cell's value as a person sees it in a Russian spreadsheet: the
// decimal mark a comma, digits grouped by a no-break space, a date as
// ДД.ММ.ГГГГ, a truth value as ИСТИНА or ЛОЖЬ. The texts are UTF-8.
namespace tarmelon::workbook {

// How a cell's number is shown: what the cell's number format says, reduced to
// what changes the characters. Currency signs and other literal text of the
// format are not shown, nor colours or widths.
struct NumberFormat
{
    enum class Kind {
        General,  // as many digits as it takes, up to 15 significant ones
        Fixed,    // decimals digits after the mark, always
        Percent,  // times 100 and "%"; decimals, or as in General when negative
        Date,     // ДД.ММ.ГГГГ
        DateTime, // ДД.ММ.ГГГГ ЧЧ:ММ, and :СС when seconds
        Time,     // ЧЧ:ММ, and :СС when seconds
    };
    Kind kind = Kind::General;
    int decimals = -1;
    int minIntegerDigits = 1;
    bool grouping = false;
    bool seconds = false;

    bool showsDate() const { return kind == Kind::Date || kind == Kind::DateTime || kind == Kind::Time; }
};

// The format an XLSX format code stands for ("0.00", "dd/mm/yyyy", "General").
// Only the first section counts, the one for positive numbers.
NumberFormat numberFormatOfCode(std::string_view code);
// The format of one of the XLSX number format ids that have no code in the
// file (0 to 163); General for an id it does not know.
NumberFormat builtInNumberFormat(int id);

// Appends the number as the format shows it. A date format shows the number as
// a count of days since the workbook's day zero (dayZeroIs1904: 1 January 1904,
// else 30 December 1899); a number no calendar day stands for, as General.
void appendNumber(std::string &out, double value, const NumberFormat &format, bool dayZeroIs1904 = false);

struct DateTime
{
    int year = 0, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};
// Parses an ISO 8601 date, optionally with a time: "2024-03-15",
// "2024-03-15T10:30:00.5"; false for anything else. Fractions of a second are
// rounded.
bool parseIsoDateTime(std::string_view text, DateTime &result);
// Appends the date (Date), the date and the time (DateTime) or the time (Time).
void appendDateTime(std::string &out, const DateTime &value, const NumberFormat &format);

// "ИСТИНА" or "ЛОЖЬ", as a Russian spreadsheet shows a truth value.
void appendTruth(std::string &out, bool value);

} // namespace tarmelon::workbook
