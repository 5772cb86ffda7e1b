// SPDX-License-Identifier: GPL-3.0-or-later
// CSV both ways: the spreadsheet guard, the bytes the writer makes, the records
// the reader finds in files as spreadsheets and people write them, and what
// the writer wrote read back exactly.
#include "core/Csv.h"

#include <QStringEncoder>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
namespace csv = tarmelon::csv;

namespace {

// Wraps the bytes without copying, so the view stays valid only while the array lives unchanged;
// the explicit size keeps embedded NUL bytes in it.
std::string_view viewOf(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Copies the viewed bytes into a new array, taking the size from the view so NUL bytes and empty
// views come through intact.
QByteArray bytesOf(std::string_view view)
{
    return {view.data(), static_cast<qsizetype>(view.size())};
}

// Builds a file in the single-byte Cyrillic code page, so the reader has to detect it as not UTF-8
// and convert it.
QByteArray windows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

// The records of a file, one line each: "2: [a] [b]", with " unclosed" or
// " after quote" after the line number of a record with a problem; "no text"
// and no separator for a file that has no text.
QByteArray recordsOf(const QByteArray &file, char *separator = nullptr)
{
    // An empty optional is the reader's verdict that the file is not text; the tests expect it for
    // damaged UTF-8 after a byte-order mark, and then report a separator of zero.
    const std::optional<QByteArray> text = csv::utf8TextOfFile(file);
    if (!text) {
        if (separator != nullptr)
            *separator = 0;
        return "no text";
    }
    // The reader chooses its separator when it is built, before any record is read, so the
    // separator can be reported here.
    csv::Reader reader(*text);
    if (separator != nullptr)
        *separator = reader.separator();
    QByteArrayList lines;
    csv::Record record;
    // One record object is filled again on each call; its field views are turned into text at
    // once, inside the same pass of the loop.
    while (reader.next(record)) {
        QByteArray line = QByteArray::number(record.line);
        if (record.problem == csv::RecordProblem::UnclosedQuote)
            line += " unclosed";
        else if (record.problem == csv::RecordProblem::TextAfterQuote)
            line += " after quote";
        line += ':';
        for (const std::string_view field : record.fields)
            line += " [" + bytesOf(field) + ']';
        lines.append(line);
    }
    // An empty file gives no lines, so the join yields an empty array, which the "empty file" row
    // expects.
    return lines.join('\n');
}

// Adapts a list of arrays to the views the library takes; the views point into the caller's list,
// which outlives the call.
void appendRecord(std::string &buffer, const QByteArrayList &fields)
{
    std::vector<std::string_view> views;
    for (const QByteArray &field : fields)
        views.push_back(viewOf(field));
    csv::appendRecord(buffer, views);
}

// One record alone in a fresh buffer, with no byte-order mark, so the expected bytes in a row are
// exactly those of that record.
QByteArray written(const QByteArrayList &fields)
{
    std::string buffer;
    appendRecord(buffer, fields);
    return bytesOf(buffer);
}

} // namespace

// Each test slot takes its rows from the slot of the same name ending in _data.
class CsvTest : public QObject
{
    Q_OBJECT

private slots:
    void guard_data();
    void guard();
    void writer_data();
    void writer();
    void reader_data();
    void reader();
    void controlCharacter_data();
    void controlCharacter();
    void roundTrip_data();
    void roundTrip();
};

// Each row pairs a value with what the guard must turn it into; an unchanged value means no guard
// is needed.
void CsvTest::guard_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("guarded");
    // What a spreadsheet would run.
    QTest::newRow("a sum") << "=1+1"_ba
                           << "'=1+1"_ba;
    QTest::newRow("equals at both ends") << "=Дружба="_ba
                                         << "'=Дружба="_ba;
    QTest::newRow("a link") << "=HYPERLINK(\"http://example.org\";\"x\")"_ba
                            << "'=HYPERLINK(\"http://example.org\";\"x\")"_ba;
    QTest::newRow("equals alone") << "="_ba
                                  << "'="_ba;
    QTest::newRow("plus, another program") << "+cmd|' /C calc'!A0"_ba
                                           << "'+cmd|' /C calc'!A0"_ba;
    QTest::newRow("minus, sums, another program") << "-2+3+cmd|' /C calc'!A0"_ba
                                                  << "'-2+3+cmd|' /C calc'!A0"_ba;
    QTest::newRow("at, a function, another program") << "@SUM(1+1)*cmd|' /C calc'!A0"_ba
                                                     << "'@SUM(1+1)*cmd|' /C calc'!A0"_ba;
    QTest::newRow("plus, a Russian function") << "+СУММ(1;2)"_ba
                                              << "'+СУММ(1;2)"_ba;
    QTest::newRow("minus, a function with digits in its name") << "-LOG10(100)"_ba
                                                               << "'-LOG10(100)"_ba;
    QTest::newRow("at, an exclamation mark") << "@Лист1!A1"_ba
                                             << "'@Лист1!A1"_ba;
    QTest::newRow("minus, a comparison") << "-1=1"_ba
                                         << "'-1=1"_ba;
    // Tabs and CRs before the sign do not hide the formula; the quote goes at byte 0, before them.
    QTest::newRow("tab, then equals") << "\t=1+1"_ba
                                      << "'\t=1+1"_ba;
    QTest::newRow("CR, then a function") << "\r+SUM(1)"_ba
                                         << "'\r+SUM(1)"_ba;
    QTest::newRow("tabs and CRs, then equals") << "\t\r\t=x"_ba
                                               << "'\t\r\t=x"_ba;
    // A value that already starts with a quote and would read as a formula without it gets one
    // more quote, so that unguarding removes exactly one.
    QTest::newRow("a quote before equals") << "'=x"_ba
                                           << "''=x"_ba;
    QTest::newRow("a quote before a sum") << "'=1+1"_ba
                                          << "''=1+1"_ba;
    // The same rule applied again: without its first quote the value is "'=x", which needs the
    // guard, so a third quote is added.
    QTest::newRow("two quotes before equals") << "''=x"_ba
                                              << "'''=x"_ba;
    QTest::newRow("a quote before a tab and equals") << "'\t=x"_ba
                                                     << "''\t=x"_ba;
    // What a person writes.
    QTest::newRow("a telephone number") << "+7 843 231-45-67"_ba
                                        << "+7 843 231-45-67"_ba;
    QTest::newRow("a telephone number and a name") << "+7 (917) 123-45-67, Алиев Т."_ba
                                                   << "+7 (917) 123-45-67, Алиев Т."_ba;
    QTest::newRow("a telephone number and a note") << "+7 347 200-00-00 (приёмная)"_ba
                                                   << "+7 347 200-00-00 (приёмная)"_ba;
    QTest::newRow("a telephone number, a bracket after a digit") << "+7(917)1234567"_ba
                                                                 << "+7(917)1234567"_ba;
    QTest::newRow("a telephone number from 8") << "8 (843) 231-45-67"_ba
                                               << "8 (843) 231-45-67"_ba;
    QTest::newRow("a dash") << "-"_ba
                            << "-"_ba;
    QTest::newRow("a dash before an address") << "-ул. Мира, д. 3"_ba
                                              << "-ул. Мира, д. 3"_ba;
    QTest::newRow("a nickname") << "@arirang_club"_ba
                                << "@arirang_club"_ba;
    QTest::newRow("plus alone") << "+"_ba
                                << "+"_ba;
    QTest::newRow("a negative number") << "-5"_ba
                                       << "-5"_ba;
    QTest::newRow("plain sums") << "-2+3"_ba
                                << "-2+3"_ba;
    QTest::newRow("tab first") << "\tx"_ba
                               << "\tx"_ba;
    QTest::newRow("CR, then a number") << "\r-5"_ba
                                       << "\r-5"_ba;
    // Only a quote at byte 0 counts; after a tab it is plain text.
    QTest::newRow("a quote after a tab") << "\t'=x"_ba
                                         << "\t'=x"_ba;
    // A leading quote is doubled only when the rest would be guarded; "+7 999" is not, so this
    // stays as it is.
    QTest::newRow("a quote before a telephone number") << "'+7 999"_ba
                                                       << "'+7 999"_ba;
    QTest::newRow("a quote before text") << "'x"_ba
                                         << "'x"_ba;
    QTest::newRow("two quotes") << "''"_ba
                                << "''"_ba;
    QTest::newRow("one quote") << "'"_ba
                               << "'"_ba;
    QTest::newRow("empty") << ""_ba
                           << ""_ba;
    QTest::newRow("Cyrillic") << "Союз армян"_ba
                              << "Союз армян"_ba;
    QTest::newRow("equals inside") << "a=b"_ba
                                   << "a=b"_ba;
    // A space is not skipped the way tab and CR are, so this does not read as a formula.
    QTest::newRow("a space before equals") << " =x"_ba
                                           << " =x"_ba;
    // LF is not skipped either, unlike tab and CR.
    QTest::newRow("LF first") << "\nx"_ba
                              << "\nx"_ba;
}

// Three checks per row: the guarded bytes, that needsGuard agrees with whether guarding changed
// the value, and that unguard undoes guard.
void CsvTest::guard()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, guarded);
    const std::string written = csv::guard(viewOf(value));
    QCOMPARE(bytesOf(written), guarded);
    QCOMPARE(csv::needsGuard(viewOf(value)), guarded != value);
    QCOMPARE(bytesOf(csv::unguard(written)), value);
    // Without a quote first, a value reads as itself: a formula a person
    // typed into the file stays that formula.
    if (!value.startsWith('\''))
        QCOMPARE(bytesOf(csv::unguard(viewOf(value))), value);
}

// The writer separates fields with ';' and ends each record with CR LF. It quotes a field that
// holds ';', a quote, CR, LF, a comma or a tab, and doubles the quotes inside it.
void CsvTest::writer_data()
{
    QTest::addColumn<QByteArrayList>("fields");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QByteArrayList{"Союз", "Общество"} << "Союз;Общество\r\n"_ba;
    QTest::newRow("one field") << QByteArrayList{"Союз"} << "Союз\r\n"_ba;
    QTest::newRow("a separator") << QByteArrayList{"a;b", "c"} << "\"a;b\";c\r\n"_ba;
    QTest::newRow("quotes doubled") << QByteArrayList{"say \"hi\"", "\""} << "\"say \"\"hi\"\"\";\"\"\"\"\r\n"_ba;
    QTest::newRow("CR LF inside") << QByteArrayList{"a\r\nb"} << "\"a\r\nb\"\r\n"_ba;
    QTest::newRow("LF inside") << QByteArrayList{"a\nb", "c"} << "\"a\nb\";c\r\n"_ba;
    QTest::newRow("a comma and a tab") << QByteArrayList{"ул. Мира, 1", "a\tb"} << "\"ул. Мира, 1\";\"a\tb\"\r\n"_ba;
    QTest::newRow("guarded") << QByteArrayList{"=1+1", "-5", "'=x"} << "'=1+1;-5;''=x\r\n"_ba;
    // The guard runs before quoting: "=a;b" first becomes "'=a;b", and only then is it quoted for
    // its separator.
    QTest::newRow("guarded and quoted") << QByteArrayList{"=a;b", "\r=x"} << "\"'=a;b\";\"'\r=x\"\r\n"_ba;
    QTest::newRow("a quote first, not guarded") << QByteArrayList{"'x"} << "'x\r\n"_ba;
    QTest::newRow("some fields empty") << QByteArrayList{"", "a", ""} << ";a;\r\n"_ba;
    // A bare ";;" or an empty line would be skipped as blank.
    QTest::newRow("every field empty") << QByteArrayList{"", "", ""} << "\"\";;\r\n"_ba;
    // With no quotes this record would be a bare CR LF, an empty line the reader skips.
    QTest::newRow("one empty field") << QByteArrayList{""} << "\"\"\r\n"_ba;
}

// The second half checks that appendRecord adds to what is already in the buffer and never clears
// it.
void CsvTest::writer()
{
    QFETCH(QByteArrayList, fields);
    QFETCH(QByteArray, expected);
    QCOMPARE(written(fields), expected);

    // Records add up in the one buffer.
    std::string buffer(csv::byteOrderMark);
    appendRecord(buffer, {"x"});
    appendRecord(buffer, fields);
    // The first three bytes are the UTF-8 byte-order mark that the buffer was started with.
    QCOMPARE(bytesOf(buffer), "\xEF\xBB\xBFx\r\n" + expected);
}

// The separator is chosen by counting ';', ',' and tab outside quotes. It is ';' when none is
// found, and zero when the file is not text.
void CsvTest::reader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("records");
    // One expected result shared by the three encodings: whatever the file's encoding, the fields
    // come out as UTF-8.
    const QByteArray twoRecords = "1: [Наименование] [Тип]\n2: [Союз] [Общество]";

    QTest::newRow("UTF-8 with the byte-order mark")
        << "\xEF\xBB\xBFНаименование;Тип\r\nСоюз;Общество\r\n"_ba << ';' << twoRecords;
    QTest::newRow("UTF-8 without it") << "Наименование;Тип\r\nСоюз;Общество\r\n"_ba << ';' << twoRecords;
    QTest::newRow("Windows-1251") << windows1251(u"Наименование;Тип\r\nСоюз;Общество\r\n"_s) << ';' << twoRecords;
    // The mark says UTF-8: a byte that is not is damage, never a letter of
    // another code page nor a replacement character.
    QTest::newRow("broken UTF-8 after the mark") << "\xEF\xBB\xBF"
                                                    "a\xFF;b"_ba
                                                 << '\0' << "no text"_ba;
    QTest::newRow("Windows-1251 after the mark")
        << "\xEF\xBB\xBF"_ba + windows1251(u"Союз;Общество"_s) << '\0' << "no text"_ba;
    QTest::newRow("ASCII") << "name;type\nx;y"_ba << ';' << "1: [name] [type]\n2: [x] [y]"_ba;

    QTest::newRow("commas") << "a,b,c\n1,2,3\n"_ba << ',' << "1: [a] [b] [c]\n2: [1] [2] [3]"_ba;
    QTest::newRow("tabs") << "a\tb\n1\t2\n"_ba << '\t' << "1: [a] [b]\n2: [1] [2]"_ba;
    // In the first record there are two commas and one semicolon, so the comma wins and "b;c"
    // stays one field.
    QTest::newRow("the most frequent") << "a,b;c,d\n1,2;3,4"_ba << ',' << "1: [a] [b;c] [d]\n2: [1] [2;3] [4]"_ba;
    // One of each: a semicolon beats a comma or a tab in a tie.
    QTest::newRow("semicolon wins a tie") << "a;b,c\n"_ba << ';' << "1: [a] [b,c]"_ba;
    QTest::newRow("tab wins a tie with a comma") << "a\tb,c\n"_ba << '\t' << "1: [a] [b,c]"_ba;
    // The two semicolons are inside quotes, so only the two commas count.
    QTest::newRow("quoted separators do not count") << "\"a;b;c\",d,e\n"_ba << ',' << "1: [a;b;c] [d] [e]"_ba;
    QTest::newRow("quoted commas after a semicolon do not count") << "a;\"b,c,d\"\n"_ba << ';' << "1: [a] [b,c,d]"_ba;
    QTest::newRow("a record of one column") << "Наименование\nСоюз\n"_ba << ';' << "1: [Наименование]\n2: [Союз]"_ba;
    QTest::newRow("blank lines before the headings") << "\r\n\na,b\n1,2"_ba << ',' << "3: [a] [b]\n4: [1] [2]"_ba;

    // A lone CR ends a line as LF does, and CR LF counts as one line break.
    QTest::newRow("LF, CR and CR LF") << "a;b\rc;d\ne;f\r\ng;h"_ba << ';'
                                      << "1: [a] [b]\n2: [c] [d]\n3: [e] [f]\n4: [g] [h]"_ba;
    QTest::newRow("a quoted separator") << "\"a;b\";c\n"_ba << ';' << "1: [a;b] [c]"_ba;
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\";\"\"\"\"\n"_ba << ';' << "1: [say \"hi\"] [\"]"_ba;
    QTest::newRow("an empty quoted field") << "\"\";x\n"_ba << ';' << "1: [] [x]"_ba;
    QTest::newRow("quoted line breaks move the lines down")
        << "\"a\r\nb\";c\n\"d\re\nf\";g\nh;i"_ba << ';' << "1: [a\r\nb] [c]\n3: [d\re\nf] [g]\n6: [h] [i]"_ba;
    // A quote that does not start a field is plain text, as is the one ending "c\"".
    QTest::newRow("a quote inside an unquoted field") << "a\"b;c\"\n"_ba << ';' << "1: [a\"b] [c\"]"_ba;
    QTest::newRow("a separator at the end") << "a;b;\n"_ba << ';' << "1: [a] [b] []"_ba;
    // Nothing is trimmed; a quote after a space does not open a quoted field.
    QTest::newRow("spaces are text") << " a ; \" b\"\n"_ba << ';' << "1: [ a ] [ \" b\"]"_ba;

    QTest::newRow("empty lines skipped") << "a;b\r\n\r\nc;d\r\n\r\n\n"_ba << ';' << "1: [a] [b]\n3: [c] [d]"_ba;
    QTest::newRow("lines of separators skipped") << "a;b\n;\n;;\r\nc;d\n;"_ba << ';' << "1: [a] [b]\n4: [c] [d]"_ba;
    // A quoted empty field makes the line a record even though it holds no text.
    QTest::newRow("a line of quoted empty fields kept") << "a;b\n\"\";\n"_ba << ';' << "1: [a] [b]\n2: [] []"_ba;
    QTest::newRow("empty file") << ""_ba << ';' << ""_ba;
    // A mark with nothing after it is empty text, not damage; the separator falls back to ';'.
    QTest::newRow("the mark alone") << "\xEF\xBB\xBF"_ba << ';' << ""_ba;

    // An unclosed quote takes everything to the end of the file, line breaks included, and the
    // record is flagged.
    QTest::newRow("a quote never closed")
        << "a;b\nc;\"d\ne;f\n"_ba << ';' << "1: [a] [b]\n2 unclosed: [c] [d\ne;f\n]"_ba;
    QTest::newRow("a quote never closed, after doubled quotes") << "\"x\"\"y"_ba << ';' << "1 unclosed: [x\"y]"_ba;
    // Text between a closing quote and the separator is dropped, a space included, and the record
    // is flagged.
    QTest::newRow("text after the closing quote")
        << "a;b\n\"c\"x;d\n\"e\" ;f"_ba << ';' << "1: [a] [b]\n2 after quote: [c] [d]\n3 after quote: [e] [f]"_ba;
}

// The records and the chosen separator are both checked, even for a file that is not text.
void CsvTest::reader()
{
    QFETCH(QByteArray, file);
    QFETCH(char, separator);
    QFETCH(QByteArray, records);
    char found = 0;
    QCOMPARE(recordsOf(file, &found), records);
    QCOMPARE(found, separator);
}

// The offset is the byte where the first control character begins, and the code is its code point.
void CsvTest::controlCharacter_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("offset"); // -1 for none
    QTest::addColumn<int>("code");
    const QByteArray letters = "Общество армян"_ba; // many words of eight bytes
    QTest::newRow("letters") << letters << -1 << 0;
    QTest::newRow("tab, CR, LF, guillemets, a no-break space") << "«Мир»\tа\r\nб\xC2\xA0"_ba + letters << -1 << 0;
    QTest::newRow("a NUL first") << QByteArray(1, '\0') + letters << 0 << 0;
    QTest::newRow("a NUL in the first word") << QByteArray("abc\0", 4) + letters << 3 << 0;
    QTest::newRow("a bell past many letters") << letters + "\x07" + letters << int(letters.size()) << 7;
    // DEL is found at byte 8, the first byte of the second eight-byte word.
    QTest::newRow("DEL starting the second word") << "abcdefgh\x7F"_ba << 8 << 0x7F;
    // The two bytes of U+0085 straddle two words; the offset reported is that of its first byte,
    // 7.
    QTest::newRow("C1 across two words") << "abcdefg\xC2\x85"_ba << 7 << 0x85;
    // Five whole words of letters, then the unit separator at byte 40.
    QTest::newRow("US at the end of a long field") << QByteArray(40, 'a') + "\x1F" << 40 << 0x1F;
    // The tab at byte 2 is passed over, and the escape two bytes later in the same word is found.
    QTest::newRow("escape after a tab in the same word") << "ab\tc\x1B"_ba + letters << 4 << 0x1B;
}

// A result must exist exactly when the row gives an offset of 0 or more, and then its offset and
// code must match.
void CsvTest::controlCharacter()
{
    QFETCH(QByteArray, field);
    QFETCH(int, offset);
    QFETCH(int, code);
    const std::optional<csv::ControlCharacter> found = csv::firstControlCharacter(viewOf(field));
    QCOMPARE(found.has_value(), offset >= 0);
    if (found) {
        QCOMPARE(found->offset, std::size_t(offset));
        QCOMPARE(found->code, char32_t(code));
    }
}

// The values cover quotes, all three separator candidates, every kind of line break, each guard
// trigger with and without quotes before it, a mark inside a field, a NUL and a four-byte
// character.
void CsvTest::roundTrip_data()
{
    QTest::addColumn<QList<QByteArrayList>>("records");
    const QByteArrayList hostile = {
        "\"",
        "\"\"",
        "a\"b",
        "\"quoted\"",
        ";",
        "a;b",
        ",",
        "\t",
        "a,b\tc",
        "\r",
        "\n",
        "\r\n",
        "a\rb\nc\r\nd",
        "=1+1",
        "+7 999",
        "-5",
        "@x",
        "\tx",
        "\rx",
        "'=x",
        "''=x",
        "'x",
        "'",
        "''",
        "=",
        "Союз «Дружба»",
        "+cmd|' /C calc'!A0",
        "\t=1+1",
        "'+7 843 231-45-67",
        "''+7 843 231-45-67",
        "-ул. Мира, д. 3",
        "'-",
        "\xF0\x9F\x98\x80 смайлик",
        "",
        " ",
        "\xEF\xBB\xBFмарка",
        QByteArray("nul\0inside", 10),
    };
    QList<QByteArrayList> records;
    records.append({"Наименование", "Тип", "Председатель", "Город", "Адрес", "Народность"});
    // Pairing value i with values i+7 and i+3 (modulo the count) puts each value in the first,
    // third and fifth columns, with different neighbours each time.
    for (qsizetype i = 0; i < hostile.size(); ++i)
        records.append(
            {hostile[i], "x", hostile[(i + 7) % hostile.size()], "", hostile[(i + 3) % hostile.size()], "армяне"});
    // A record of empty fields must survive; its first field is written as "" so the line is not
    // skipped as blank.
    records.append({"", "", "", "", "", ""});
    QTest::newRow("the list's headings, then hostile values") << records;

    // Each value is also tried as a whole record of one field, and the first record decides the
    // separator, so ';' must still be found.
    QList<QByteArrayList> hostileFirst;
    for (const QByteArray &value : hostile)
        hostileFirst.append({value});
    QTest::newRow("one column, each record a hostile value") << hostileFirst;
    // Commas and tabs fill the first record but are all inside quotes; only the one ';' between
    // fields counts.
    QTest::newRow("commas and tabs in the first record") << QList<QByteArrayList>{{"a,b,c,d", "e"}, {"\t\t", ","}};
    QTest::newRow("commas and a quote after the first field")
        << QList<QByteArrayList>{{"a", "\"b,c,d", "e\t\tf"}, {"x", "y", "z"}};
}

// Writes the records to a file that starts with the mark, reads it back and unguards each field;
// the result must equal the input, record for record.
void CsvTest::roundTrip()
{
    QFETCH(QList<QByteArrayList>, records);
    QByteArray file(csv::byteOrderMark.data(), static_cast<qsizetype>(csv::byteOrderMark.size()));
    for (const QByteArrayList &fields : records)
        file += written(fields);

    const std::optional<QByteArray> text = csv::utf8TextOfFile(file);
    QVERIFY(text);
    csv::Reader reader(*text);
    // Whatever the values hold, the reader must detect the same separator the writer uses.
    QCOMPARE(reader.separator(), csv::writtenSeparator);
    QList<QByteArrayList> read;
    csv::Record record;
    while (reader.next(record)) {
        // Each value must be written so that reading it back raises no problem.
        QCOMPARE(record.problem, csv::RecordProblem::None);
        QByteArrayList fields;
        for (const std::string_view field : record.fields)
            fields.append(bytesOf(csv::unguard(field)));
        read.append(fields);
    }
    // Comparing whole lists also checks the number of records, so a record wrongly skipped as
    // blank fails here.
    QCOMPARE(read, records);
}

QTEST_GUILESS_MAIN(CsvTest)
#include "tst_csv.moc"
