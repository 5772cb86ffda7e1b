// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CellDisplay.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tarmelon::workbook {

namespace {

// U+00A0 as its two UTF-8 bytes; appendFixed puts it before each group of three integer digits,
// counted from the right.
constexpr std::string_view noBreakSpace = "\u00A0";
// Spreadsheets show at most 15 significant digits: beyond them a double's
// digits are noise (0.1 + 0.2 shows as 0,3).
constexpr int shownDigits = 15;
// Bounds that keep a format code's run of zeros from asking for pages of them.
constexpr int mostDecimals = 30;
constexpr int mostIntegerDigits = 30;
// 31 December 9999, the last day spreadsheets show, counted from day zero.
constexpr double lastSerialDay = 2958465;

// Folds ASCII capitals only, so the bytes of UTF-8 letters in a format code pass through as they
// are.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive on the text side only, so word must be given in lower case. Callers pass an at
// inside the text, which keeps the unsigned subtraction from wrapping.
bool startsWithWord(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i])
            return false;
    }
    return true;
}

void appendGeneral(std::string &out, double value)
{
    // -0.0 compares equal to 0, so this assignment drops its sign.
    if (value == 0)
        value = 0; // no "-0"
    std::array<char, 64> buffer{};
    // Shortest form up to 15 significant digits, then the point becomes a comma and the exponent
    // mark a capital: 1234.5 gives 1234,5 and 1e20 gives 1E+20. On a conversion error nothing is
    // appended.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, shownDigits);
    for (const char *p = buffer.data(); error == std::errc() && p != end; ++p)
        out += *p == '.' ? ',' : *p == 'e' ? 'E' : *p;
}

// Formats the magnitude with to_chars, then rebuilds the integer part with padding and grouping
// and adds the sign itself. For example, -1234.567 with 2 decimals and grouping gets "1234.57"
// from to_chars and ends as -1 234,57.
void appendFixed(std::string &out, double value, int decimals, int minIntegerDigits, bool grouping)
{
    // A double has at most 309 integer digits.
    std::array<char, 400> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                            std::chars_format::fixed, std::clamp(decimals, 0, mostDecimals));
    if (error != std::errc()) {
        appendGeneral(out, value);
        return;
    }
    const std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    // With 0 decimals there is no point, so point equals the size, the whole text is the integer
    // part and no comma follows.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    std::string_view integer = digits.substr(0, point);
    // A zero integer part is dropped when no integer digit is required: 0.5 with 2 decimals then
    // gives ,50.
    if (integer == "0" && minIntegerDigits == 0)
        integer = {};
    // The minus shows only when a nonzero digit survives rounding: -0.004 with 2 decimals gives
    // 0,00, not -0,00.
    const bool negative = value < 0 && digits.find_first_of("123456789") != std::string_view::npos;
    if (negative)
        out += '-';
    // Leading zeros pad the integer part up to minIntegerDigits: 7 with 3 required gives 007.
    const std::size_t width = std::max(integer.size(),
                                       static_cast<std::size_t>(std::clamp(minIntegerDigits, 0, mostIntegerDigits)));
    for (std::size_t i = 0; i < width; ++i) {
        // Groups count from the right over the padded width, so padding zeros are grouped too: 5
        // with 4 required gives 0 005.
        if (grouping && i > 0 && (width - i) % 3 == 0)
            out += noBreakSpace;
        const std::size_t fromEnd = width - i;
        out += fromEnd <= integer.size() ? integer[integer.size() - fromEnd] : '0';
    }
    if (point < digits.size()) {
        out += ',';
        out += digits.substr(point + 1);
    }
}

// Days from 1 January 1970 to the given day of the proleptic Gregorian
// calendar, and back (the civil-calendar algorithms of Howard Hinnant).
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2;
    // Floor division by 400, also for negative years; an era is one 400-year cycle of 146097 days.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Days since 1 March of the shifted year: the formula gives 0 for March and 31 for April, and
    // puts February, with any leap day, last.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day count from 1 March of year 0 to 1 January 1970, so daysFromCivil(1970, 1,
    // 1) comes to 0.
    return era * 146097 + dayOfEra - 719468;
}

DateTime civilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    DateTime result;
    result.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    result.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    result.year = static_cast<int>(yearOfEra + era * 400 + (result.month <= 2));
    return result;
}

// Writes only the tens and units of a non-negative value, with a leading zero: 7 gives 07.
void appendTwoDigits(std::string &out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// Reads an unsigned decimal number at text[at], moving at past it.
bool readNumber(std::string_view text, std::size_t &at, int &value)
{
    // from_chars for int accepts a leading minus, so the sign test keeps negatives out. An empty
    // range, a missing digit or an overflow fails.
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || value < 0)
        return false;
    at = static_cast<std::size_t>(end - text.data());
    return true;
}

bool readSeparator(std::string_view text, std::size_t &at, char separator)
{
    if (at >= text.size() || text[at] != separator)
        return false;
    ++at;
    return true;
}

} // namespace

NumberFormat numberFormatOfCode(std::string_view code)
{
    // Sets a flag for each kind of mark met in the first section, skipping quoted text, escaped
    // characters and brackets; the code after the loop then picks one kind from the flags.
    bool dateMark = false, month = false, hour = false, second = false;
    bool percent = false, point = false, grouping = false, digits = false, general = false, exponent = false;
    int integerZeros = 0, decimals = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = lower(code[i]);
        if (c == ';')
            break; // the sections for negative numbers, zero and text
        switch (c) {
        case '"': // literal text
            // Jumps to the closing quote, or to the end when there is none; the loop's increment
            // then steps past it.
            i = std::min(code.find('"', i + 1), code.size());
            break;
        case '\\': // the next character literally
        case '_':  // a space as wide as the next character
        case '*':  // the next character repeated to fill the cell
            ++i;
            break;
        case '[': { // a colour, a condition, a currency and locale, or elapsed time
            const std::size_t close = std::min(code.find(']', i), code.size());
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Only brackets that hold nothing but h, m or s, such as [h] or [mm], mark anything;
            // colours, conditions and locales are skipped whole.
            if (!inside.empty() && inside.find_first_not_of("hH") == std::string_view::npos)
                hour = true;
            else if (!inside.empty() && inside.find_first_not_of("mM") == std::string_view::npos)
                month = true; // minutes, as the hours or seconds around them say
            else if (!inside.empty() && inside.find_first_not_of("sS") == std::string_view::npos)
                second = true;
            i = close;
            break;
        }
        case 'g':
            if (startsWithWord(code, i, "general")) {
                general = true;
                // Six here and one from the loop's increment step past all seven letters.
                i += 6;
            }
            break;
        // Skipped whole so that the m of AM/PM does not count as a month.
        case 'a': // AM/PM or A/P: the hours' half of the day
            if (startsWithWord(code, i, "am/pm"))
                i += 4;
            else if (startsWithWord(code, i, "a/p"))
                i += 2;
            break;
        case 'e':
            if (i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-'))
                exponent = true;
            else
                dateMark = true; // the year
            break;
        case 'y':
        case 'd':
            dateMark = true;
            break;
        case 'm':
            month = true;
            break;
        case 'h':
            hour = true;
            break;
        case 's':
            second = true;
            break;
        case '0':
            digits = true;
            // A 0 before the point is a required integer digit; after it, a decimal.
            ++(point ? decimals : integerZeros);
            break;
        case '#':
        case '?':
            digits = true;
            if (point)
                ++decimals;
            break;
        case '.':
            point = true;
            break;
        case ',':
            // A comma means grouping only between digit placeholders before the point, as in
            // #,##0; a trailing one, as in "0,", does not.
            if (digits && !point && i + 1 < code.size()
                && std::string_view("0#?").find(code[i + 1]) != std::string_view::npos)
                grouping = true;
            break;
        case '%':
            percent = true;
            break;
        default:
            break;
        }
    }

    NumberFormat format;
    if (general || exponent) // an exponent's number shows whole, as in General
        return format;
    if (dateMark || month || hour || second) {
        // "m" is the month unless hours or seconds stand beside it.
        const bool date = dateMark || (month && !hour && !second);
        const bool time = hour || second;
        // For example, dd.mm.yyyy gives Date, hh:mm gives Time, mm:ss gives Time with seconds, and
        // dd.mm.yyyy hh:mm gives DateTime.
        format.kind = date && time ? NumberFormat::Kind::DateTime
                      : date       ? NumberFormat::Kind::Date
                                   : NumberFormat::Kind::Time;
        format.seconds = second;
        return format;
    }
    if (percent) {
        format.kind = NumberFormat::Kind::Percent;
        format.decimals = digits ? decimals : -1;
        return format;
    }
    if (digits) {
        format.kind = NumberFormat::Kind::Fixed;
        format.decimals = decimals;
        // At least one integer digit shows: #.00 turns 0.5 into 0,50.
        format.minIntegerDigits = std::max(integerZeros, 1);
        format.grouping = grouping;
    }
    // A code with no marks at all, such as @, stays General.
    return format;
}

NumberFormat builtInNumberFormat(int id)
{
    // The ids' codes as Excel defines them; the currency, accounting and
    // fraction ones by their digits, and the East Asian date ids as dates.
    switch (id) {
    case 1:
        return numberFormatOfCode("0");
    case 2:
        return numberFormatOfCode("0.00");
    case 3:
    case 5:
    case 6:
    case 37:
    case 38:
    case 41:
    case 42:
        return numberFormatOfCode("#,##0");
    case 4:
    case 7:
    case 8:
    case 39:
    case 40:
    case 43:
    case 44:
        return numberFormatOfCode("#,##0.00");
    case 9:
        return numberFormatOfCode("0%");
    case 10:
        return numberFormatOfCode("0.00%");
    case 14:
    case 15:
    case 16:
    case 17:
        return numberFormatOfCode("dd.mm.yyyy");
    case 18:
    case 20:
    case 32:
    case 34:
        return numberFormatOfCode("hh:mm");
    case 19:
    case 21:
    case 33:
    case 35:
    case 45:
    case 46:
    case 47:
        return numberFormatOfCode("hh:mm:ss");
    case 22:
        return numberFormatOfCode("dd.mm.yyyy hh:mm");
    default:
        break;
    }
    if ((id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return numberFormatOfCode("dd.mm.yyyy");
    return {};
}

void appendNumber(std::string &out, double value, const NumberFormat &format, bool dayZeroIs1904)
{
    // NaN and the infinities have no fixed or calendar form, so they go through General.
    if (!std::isfinite(value)) {
        appendGeneral(out, value);
        return;
    }
    switch (format.kind) {
    case NumberFormat::Kind::General:
        appendGeneral(out, value);
        return;
    case NumberFormat::Kind::Fixed:
        appendFixed(out, value, format.decimals, format.minIntegerDigits, format.grouping);
        return;
    case NumberFormat::Kind::Percent:
        // 0.125 gives 12,5% here, and with 2 decimals it gives 12,50%.
        if (format.decimals < 0)
            appendGeneral(out, value * 100);
        else
            appendFixed(out, value * 100, format.decimals, format.minIntegerDigits, format.grouping);
        out += '%';
        return;
    case NumberFormat::Kind::Date:
    case NumberFormat::Kind::DateTime:
    case NumberFormat::Kind::Time:
        break;
    }
    // Any value up to the end of the last shown day passes, so times on 31 December 9999 still
    // show.
    if (value < 0 || value > lastSerialDay + 1) {
        appendGeneral(out, value);
        return;
    }
    auto days = static_cast<std::int64_t>(std::floor(value));
    // Rounding to the nearest second can reach 86400, which carries into the next day: 0.999999
    // becomes the next day's 00:00.
    auto seconds = static_cast<std::int64_t>(std::llround((value - static_cast<double>(days)) * 86400));
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    // Serial days count from this day: in the 1900 system, 45000.75 shown as DateTime gives
    // 15.03.2023 18:00.
    const std::int64_t dayZero = dayZeroIs1904 ? daysFromCivil(1904, 1, 1) : daysFromCivil(1899, 12, 30);
    DateTime dateTime = civilFromDays(dayZero + days);
    dateTime.hour = static_cast<int>(seconds / 3600);
    dateTime.minute = static_cast<int>(seconds / 60 % 60);
    dateTime.second = static_cast<int>(seconds % 60);
    appendDateTime(out, dateTime, format);
}

bool parseIsoDateTime(std::string_view text, DateTime &result)
{
    DateTime parsed;
    std::size_t at = 0;
    // An optional minus before the year; the digits read after it are unsigned.
    const bool negativeYear = readSeparator(text, at, '-');
    if (!readNumber(text, at, parsed.year) || !readSeparator(text, at, '-') || !readNumber(text, at, parsed.month)
        || !readSeparator(text, at, '-') || !readNumber(text, at, parsed.day))
        return false;
    if (negativeYear)
        parsed.year = -parsed.year;
    double seconds = 0;
    // Without the T only the date is read; with it, hour and minute are required and seconds are
    // optional.
    if (readSeparator(text, at, 'T')) {
        if (!readNumber(text, at, parsed.hour) || !readSeparator(text, at, ':') || !readNumber(text, at, parsed.minute))
            return false;
        if (readSeparator(text, at, ':')) {
            const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), seconds);
            // Seconds may carry a fraction, such as 30.5, and must lie in [0, 61).
            if (error != std::errc() || seconds < 0 || seconds >= 61)
                return false;
            at = static_cast<std::size_t>(end - text.data());
        }
    }
    // A time zone, if any, is left as written: the cell shows the clock time.
    if (parsed.month < 1 || parsed.month > 12 || parsed.day < 1 || parsed.day > 31 || parsed.hour > 24
        || parsed.minute > 59)
        return false;
    // lround takes halves away from zero, so 30.5 becomes 31. The day is checked against 1 to 31
    // only, and anything after the seconds is ignored.
    parsed.second = static_cast<int>(std::lround(seconds));
    if (parsed.second == 60) { // rounded up into the next minute: keep it in this one
        // 59.6 and a leap second of 60 both end as 59.
        parsed.second = 59;
    }
    // result is written only on success, so a failed parse leaves it as it was.
    result = parsed;
    return true;
}

void appendDateTime(std::string &out, const DateTime &value, const NumberFormat &format)
{
    if (format.kind != NumberFormat::Kind::Time) {
        appendTwoDigits(out, value.day);
        out += '.';
        appendTwoDigits(out, value.month);
        out += '.';
        if (value.year < 0)
            out += '-';
        const int year = std::abs(value.year);
        const std::string digits = std::to_string(year);
        // Years are padded to four digits after any minus: 33 gives 0033 and -33 gives -0033.
        out.append(digits.size() < 4 ? 4 - digits.size() : 0, '0');
        out += digits;
    }
    if (format.kind == NumberFormat::Kind::Date)
        return;
    if (format.kind == NumberFormat::Kind::DateTime)
        out += ' ';
    appendTwoDigits(out, value.hour);
    out += ':';
    appendTwoDigits(out, value.minute);
    if (format.seconds) {
        out += ':';
        appendTwoDigits(out, value.second);
    }
}

void appendTruth(std::string &out, bool value)
{
    out += value ? "ИСТИНА" : "ЛОЖЬ";
}

} // namespace tarmelon::workbook
