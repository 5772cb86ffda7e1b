// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Csv.h"

#include "core/DbText.h"
#include "core/TextFileEncoding.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tarmelon::csv {

namespace {

constexpr char quote = '"';

// What tells a formula from a phone number or a nickname that starts with
// + - or @: a function call, Excel's link to another program (|, !), or a
// comparison.
bool holdsFormulaWork(std::string_view text)
{
    if (text.find_first_of("|!=") != std::string_view::npos)
        return true;
    if (text.find('(') == std::string_view::npos)
        return false;
    // A name is letters, digits, dots and underscores with a letter among
    // them: SUM(, LOG10(, F.DIST(, СУММ(; but not "7 (" nor "7(".
    bool nameHoldsLetter = false;
    for (const char32_t character : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
        if (character == U'(' && nameHoldsLetter)
            return true;
        if (QChar::isLetter(character))
            nameHoldsLetter = true;
        else if (!QChar::isDigit(character) && character != U'.' && character != U'_')
            nameHoldsLetter = false;
    }
    return false;
}

// Commas and tabs too, though a semicolon separates: a reader tells the
// separator by the first record, where commas or tabs outside quotes could
// outnumber the semicolons.
bool needsQuotes(std::string_view field)
{
    return std::any_of(field.begin(), field.end(), [](char byte) {
        return byte == writtenSeparator || byte == quote || byte == '\r' || byte == '\n' || byte == ',' || byte == '\t';
    });
}

void appendQuoted(std::string &buffer, bool guarded, std::string_view field)
{
    buffer += quote;
    if (guarded)
        buffer += '\'';
    for (std::size_t start = 0;;) {
        const std::size_t found = field.find(quote, start);
        if (found == std::string_view::npos) {
            buffer.append(field.substr(start));
            break;
        }
        buffer.append(field.substr(start, found + 1 - start));
        buffer += quote;
        start = found + 1;
    }
    buffer += quote;
}

void appendField(std::string &buffer, std::string_view field)
{
    const bool guarded = needsGuard(field);
    if (needsQuotes(field)) {
        appendQuoted(buffer, guarded, field);
        return;
    }
    if (guarded)
        buffer += '\'';
    buffer.append(field);
}

bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}

// Eight bytes at a time: a file is long runs of text in which no byte matters.
constexpr std::uint64_t ones = 0x0101010101010101;
constexpr std::uint64_t highs = 0x8080808080808080;

// A high bit in every byte of the word that is zero; the lowest one is exact.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    return (word - ones) & ~word & highs;
}

// The first of the three bytes at or after `from`, or the end.
std::size_t findAnyOf(std::string_view bytes, std::size_t from, char first, char second, char third)
{
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t firsts = ones * static_cast<unsigned char>(first);
        const std::uint64_t seconds = ones * static_cast<unsigned char>(second);
        const std::uint64_t thirds = ones * static_cast<unsigned char>(third);
        for (; from + sizeof(std::uint64_t) <= bytes.size(); from += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + from, sizeof word);
            const std::uint64_t found = zeroBytes(word ^ firsts) | zeroBytes(word ^ seconds) | zeroBytes(word ^ thirds);
            if (found != 0)
                return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        }
    }
    while (from < bytes.size() && bytes[from] != first && bytes[from] != second && bytes[from] != third)
        ++from;
    return from;
}

} // namespace

bool needsGuard(std::string_view value)
{
    // Leading quotes belong to the value; a spreadsheet may trim the tabs and
    // CRs after them.
    const std::size_t first = value.find_first_not_of("\t\r", value.find_first_not_of('\''));
    if (first == std::string_view::npos)
        return false;
    switch (value[first]) {
    case '=':
        return true;
    case '+':
    case '-':
    case '@':
        return holdsFormulaWork(value.substr(first + 1));
    default:
        return false;
    }
}

std::string guard(std::string_view value)
{
    std::string guarded;
    if (needsGuard(value))
        guarded += '\'';
    guarded.append(value);
    return guarded;
}

std::string_view unguard(std::string_view value)
{
    if (value.starts_with('\'') && needsGuard(value.substr(1)))
        return value.substr(1);
    return value;
}

void appendRecord(std::string &buffer, std::span<const std::string_view> fields)
{
    // A line of separators only, or of nothing, is no record to a reader; a
    // record of empty fields keeps its line by a pair of quotes.
    if (std::all_of(fields.begin(), fields.end(), [](std::string_view field) { return field.empty(); }))
        buffer += "\"\"";
    else
        appendField(buffer, fields.front());
    for (const std::string_view field : fields.subspan(1)) {
        buffer += writtenSeparator;
        appendField(buffer, field);
    }
    buffer += "\r\n";
}

std::optional<QByteArray> utf8TextOfFile(const QByteArray &fileBytes)
{
    if (isWellFormedUtf8(fileBytes.constData(), static_cast<std::size_t>(fileBytes.size())))
        return fileBytes;
    if (fileBytes.startsWith(QByteArrayView(byteOrderMark.data(), qsizetype(byteOrderMark.size()))))
        return std::nullopt;
    return decodeTextFile(fileBytes).toUtf8();
}

std::optional<ControlCharacter> firstControlCharacter(std::string_view field)
{
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // A word with no byte below 0x20, no DEL and no C2 (the lead of C1)
        // is passed over whole; a byte of 0x80 or more is never taken for one
        // below 0x20.
        for (; at + sizeof(std::uint64_t) <= field.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, field.data() + at, sizeof word);
            const std::uint64_t belowSpace = (word - ones * 0x20) & ~word & highs;
            if ((belowSpace | zeroBytes(word ^ (ones * 0x7F)) | zeroBytes(word ^ (ones * 0xC2))) != 0)
                break;
        }
    }
    for (; at < field.size(); ++at) {
        const auto byte = static_cast<unsigned char>(field[at]);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F)
            return ControlCharacter{at, byte};
        if (byte == 0xC2 && at + 1 < field.size() && (static_cast<unsigned char>(field[at + 1]) & 0xE0) == 0x80)
            return ControlCharacter{at, static_cast<unsigned char>(field[at + 1])};
    }
    return std::nullopt;
}

qint64 lineEndsIn(std::string_view text)
{
    qint64 count = 0;
    for (std::size_t at = 0; (at = findAnyOf(text, at, '\r', '\n', '\n')) < text.size(); ++at) {
        ++count;
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
    }
    return count;
}

Reader::Reader(QByteArray text)
    : m_text(std::move(text))
    , m_bytes(m_text.constData(), static_cast<std::size_t>(m_text.size()))
{
    if (m_bytes.starts_with(byteOrderMark))
        m_position = byteOrderMark.size();
    m_separator = detectSeparator();
}

void Reader::seek(qint64 position)
{
    m_position = static_cast<std::size_t>(position);
    m_line = 0;
}

bool Reader::next(Record &record)
{
    while (m_position < m_bytes.size()) {
        if (parseRecord(record))
            return true;
    }
    return false;
}

char Reader::detectSeparator() const
{
    // Quotes are told apart from the fields they open before the separator is
    // known: every quote turns quoting on or off, which a doubled quote undoes
    // at once, so that what the writer quoted is inside and all else outside.
    std::size_t at = m_position;
    while (at < m_bytes.size() && isLineEnd(m_bytes[at]))
        ++at;
    // In the order a tie goes.
    std::array<std::pair<char, std::size_t>, 3> counts = {{{';', 0}, {'\t', 0}, {',', 0}}};
    for (bool quoted = false; at < m_bytes.size(); ++at) {
        const char byte = m_bytes[at];
        if (byte == quote) {
            quoted = !quoted;
        } else if (!quoted) {
            if (isLineEnd(byte))
                break;
            for (auto &[separator, count] : counts)
                count += byte == separator ? 1 : 0;
        }
    }
    char chosen = writtenSeparator;
    std::size_t most = 0;
    for (const auto &[separator, count] : counts) {
        if (count > most) {
            most = count;
            chosen = separator;
        }
    }
    return chosen;
}

bool Reader::parseRecord(Record &record)
{
    record.line = m_line;
    record.position = static_cast<qint64>(m_position);
    record.problem = RecordProblem::None;
    m_spans.clear();
    m_scratch.clear();
    bool anyQuoted = false;
    bool anyText = false;
    for (;;) {
        FieldSpan span;
        if (m_position < m_bytes.size() && m_bytes[m_position] == quote) {
            anyQuoted = true;
            span = parseQuotedField(record.problem);
        } else {
            span = parseUnquotedField();
        }
        anyText = anyText || span.length != 0;
        m_spans.push_back(span);
        if (m_position >= m_bytes.size())
            break;
        const char byte = m_bytes[m_position++];
        if (byte == m_separator)
            continue;
        if (byte == '\r' && m_position < m_bytes.size() && m_bytes[m_position] == '\n')
            ++m_position;
        ++m_line;
        break;
    }
    const std::string_view scratch = m_scratch;
    record.fields.clear();
    for (const FieldSpan &span : m_spans)
        record.fields.push_back((span.inScratch ? scratch : m_bytes).substr(span.offset, span.length));
    return anyText || anyQuoted;
}

Reader::FieldSpan Reader::parseUnquotedField()
{
    const std::size_t start = m_position;
    m_position = findAnyOf(m_bytes, start, m_separator, '\r', '\n');
    return {false, start, m_position - start};
}

Reader::FieldSpan Reader::parseQuotedField(RecordProblem &problem)
{
    const std::size_t end = m_bytes.size();
    std::size_t at = m_position + 1;
    std::size_t pieceStart = at;
    // Only a field with doubled quotes is copied: the others are views of the text.
    bool copied = false;
    std::size_t scratchStart = 0;
    for (;;) {
        while ((at = findAnyOf(m_bytes, at, quote, '\r', '\n')) < end && m_bytes[at] != quote) {
            ++m_line;
            at += m_bytes[at] == '\r' && at + 1 < end && m_bytes[at + 1] == '\n' ? 2 : 1;
        }
        if (at + 1 < end && m_bytes[at + 1] == quote) {
            if (!copied) {
                copied = true;
                scratchStart = m_scratch.size();
            }
            m_scratch.append(m_bytes.substr(pieceStart, at + 1 - pieceStart));
            at += 2;
            pieceStart = at;
            continue;
        }
        break;
    }
    const std::size_t closing = std::min(at, end);
    if (at >= end) {
        problem = RecordProblem::UnclosedQuote;
        m_position = end;
    } else {
        m_position = at + 1;
        if (m_position < end && m_bytes[m_position] != m_separator && !isLineEnd(m_bytes[m_position])) {
            if (problem == RecordProblem::None)
                problem = RecordProblem::TextAfterQuote;
            parseUnquotedField();
        }
    }
    if (!copied)
        return {false, pieceStart, closing - pieceStart};
    m_scratch.append(m_bytes.substr(pieceStart, closing - pieceStart));
    return {true, scratchStart, m_scratch.size() - scratchStart};
}

} // namespace tarmelon::csv
