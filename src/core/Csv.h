// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// CSV as Russian spreadsheets save and open it, in both directions: what the
// program writes, it reads back exactly. Every field is UTF-8 bytes.
namespace tarmelon::csv {

// ---- The spreadsheet guard ------------------------------------------------
// A spreadsheet opening the file runs a cell that starts with = as a formula;
// Excel also one that starts with +, - or @, and either may trim a leading
// tab or CR first. A single quote before such a cell keeps it text. The
// quote stays in sight (LibreOffice shows it in the cell), so only what a
// spreadsheet would run is guarded, never what a person writes: a phone
// number «+7 843 231-45-67», a dash, «@club» stay as they are.
// Quotes already leading a value count as part of it: "'=x" is guarded as
// "''=x", so that taking one quote off always gives the value back.

// Whether the value, past any run of single quotes and then of tabs and CRs,
// starts with =, or with +, - or @ and holds what only a formula holds: a
// function call (a name such as SUM, LOG10 or СУММ right before "("), |, !
// or =.
bool needsGuard(std::string_view value);
// The value with a single quote before it when it needs one.
std::string guard(std::string_view value);
// The value as it was before guard(): one leading quote off, when what follows
// it needs the guard. A value no guard() could have written stays as it is.
std::string_view unguard(std::string_view value);

// ---- Writing --------------------------------------------------------------

// The UTF-8 byte-order mark, for the start of a file: without it a Russian
// spreadsheet reads the bytes as Windows-1251.
inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// The separator the program writes, the one Russian spreadsheets expect.
inline constexpr char writtenSeparator = ';';

// Appends one record: each field guarded, then in double quotes when it holds
// a semicolon, a double quote (doubled inside), CR, LF, a comma or a tab (so
// that a reader takes the semicolon for the separator whatever the first
// record holds); the fields separated
// by semicolons and the record ended by CR LF. A record of empty fields only
// starts with "" so that a reader does not take its line for a blank one. No
// record may have no fields.
void appendRecord(std::string &buffer, std::span<const std::string_view> fields);

// ---- Reading --------------------------------------------------------------

// The text of a file's bytes as UTF-8. Well-formed UTF-8 is taken as it is,
// byte-order mark and all, sharing the bytes. A file that starts with the
// byte-order mark says it is UTF-8: one that holds a byte UTF-8 has no place
// for is damaged, and has no text here (core/DbText.h, wellFormedUtf8Length,
// finds the byte). Anything else is decoded by the rule of every hand-edited
// text file (core/TextFileEncoding.h), Windows-1251 as a rule, and encoded as
// UTF-8.
std::optional<QByteArray> utf8TextOfFile(const QByteArray &fileBytes);

// How many line ends the text holds, by the reader's rule: CR LF, LF or CR.
qint64 lineEndsIn(std::string_view text);

// A control character other than tab, CR and LF: C0, DEL or C1 (U+0080 to
// U+009F; the text is UTF-8). No one types them, and a list cannot show them.
struct ControlCharacter
{
    std::size_t offset = 0; // in the field, in bytes
    char32_t code = 0;
};
std::optional<ControlCharacter> firstControlCharacter(std::string_view field);

enum class RecordProblem {
    None,
    // A quoted field still open at the end of the file: the record runs to it.
    UnclosedQuote,
    // Text between a closing quote and the separator or line end; skipped.
    TextAfterQuote,
};

struct Record
{
    // The physical line the record starts on, from 1; a quoted line break
    // moves the records after it down.
    qint64 line = 0;
    // Where the record starts in the text, in bytes, for Reader::seek.
    qint64 position = 0;
    // Views into the text or into the reader; valid until the reader's next().
    std::vector<std::string_view> fields;
    RecordProblem problem = RecordProblem::None;
};

// The records of a text by RFC 4180, whatever the line ends (CR LF, LF, CR).
// A field that starts with a double quote is quoted: it may hold separators,
// line breaks and doubled quotes, and ends at a quote not followed by another.
// A double quote inside an unquoted field is taken as it is, as hand-written
// files mean it. A line of no characters is no record, nor is a line of
// separators only (spreadsheets write those for empty formatted rows).
class Reader
{
public:
    // The text as utf8TextOfFile() gives it; a leading byte-order mark is
    // skipped. The separator is the one of ; tab , that occurs most often
    // outside quotes in the first record, in that order when they tie; ; when
    // there is none (a file of one column).
    explicit Reader(QByteArray text);

    char separator() const { return m_separator; }

    // Reads the next record into the given one; false at the end of the text.
    bool next(Record &record);
    // Goes to a record read before, by its position, for next() to read it
    // again. The lines of the records read from there count from 0, not from
    // the start of the text.
    void seek(qint64 position);

    // How far the reading got, in bytes of the text, and the whole text's size.
    qint64 position() const { return static_cast<qint64>(m_position); }
    qint64 size() const { return m_text.size(); }

private:
    struct FieldSpan
    {
        bool inScratch = false;
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    // Parses one line's record, or more lines' when quotes hold line breaks,
    // from the current position; false when it is no record (no characters,
    // or unquoted separators only).
    bool parseRecord(Record &record);
    FieldSpan parseQuotedField(RecordProblem &problem);
    FieldSpan parseUnquotedField();
    char detectSeparator() const;

    QByteArray m_text;
    std::string_view m_bytes;
    std::size_t m_position = 0;
    qint64 m_line = 1;
    char m_separator = writtenSeparator;
    std::vector<FieldSpan> m_spans;
    std::string m_scratch; // quoted fields with their doubled quotes made single
};

} // namespace tarmelon::csv
