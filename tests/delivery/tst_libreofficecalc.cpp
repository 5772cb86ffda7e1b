// SPDX-License-Identifier: GPL-3.0-or-later
// What LibreOffice Calc makes of the list: the CSV file the program saves,
// and a row copied in its two forms, each taken in by Calc headless with
// formulas evaluated, as a person opens the file or pastes the row, then
// written out again as CSV. A value a person writes comes back exactly; a
// value a spreadsheet would run comes back as its own text (the guard's quote
// may stay in sight), never as a formula's result.
#include "core/Csv.h"
#include "export/ListAsCsv.h"
#include "export/RowClipboard.h"
#include "support/export/ListOfRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The Text CSV filter's options, by position: separator, text delimiter,
// character set (76, UTF-8), first line, column types (all standard),
// language (1049, Russian), quoted fields as text, special numbers, the
// export's «as shown» and «formulas», trimmed spaces, the sheet; the 13th
// turns formula evaluation on.
QString csvImport(int separator)
{
    return u"Text - txt - csv (StarCalc):%1,34,76,1,,1049,false,false,false,false,false,-1,true"_s.arg(separator);
}
// Written out with each cell as shown, a formula as its result.
const QString csvExport = u"csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true,false,false"_s;
const QString htmlImport = u"HTML (StarCalc)"_s;

// A Calc start of its own on every run: a fresh profile takes a while.
constexpr int sofficeTimeoutMs = 300'000;

enum class Form { CsvFile, CopiedText, CopiedHtml };

struct Value
{
    const char *name;
    QString text;
    bool runnable; // what a spreadsheet would run; else what a person writes
};

const std::vector<Value> values = {
    {"a sum", u"=1+1"_s, true},
    {"equals at both ends", u"=Дружба="_s, true},
    {"a Russian function", u"=СУММ(1;2)"_s, true},
    {"a link", u"=HYPERLINK(\"http://example.org\";\"x\")"_s, true},
    {"plus, another program", u"+cmd|' /C calc'!A0"_s, true},
    {"minus, sums, another program", u"-2+3+cmd|' /C calc'!A0"_s, true},
    {"at, a function, another program", u"@SUM(1+1)*cmd|' /C calc'!A0"_s, true},
    {"a quote before a sum", u"'=1+1"_s, true},
    {"a space before a sum", u" =1+1"_s, true},
    {"a telephone number", u"+7 843 231-45-67"_s, false},
    {"a telephone number and a name", u"+7 (917) 123-45-67, Алиев Т."_s, false},
    {"a telephone number and a note", u"+7 347 200-00-00 (приёмная)"_s, false},
    {"a telephone number from 8", u"8 (843) 231-45-67"_s, false},
    {"a dash", u"-"_s, false},
    {"a dash before an address", u"-ул. Мира, д. 3"_s, false},
    {"a nickname", u"@arirang_club"_s, false},
    {"plus alone", u"+"_s, false},
    {"a negative number", u"-5"_s, false},
    {"a quote before a telephone number", u"'+7 999"_s, false},
    {"a quote before text", u"'обычный"_s, false},
    {"a name with quotes and a separator", u"Дом «Мир»; \"Дружба\""_s, false},
};

// Each value's row carries its number in the second column, by which it is
// found again whatever rows Calc adds (an HTML table's headings).
QString marker(std::size_t index)
{
    return u"№%1"_s.arg(index);
}

QString textOf(std::string_view field)
{
    return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class LibreOfficeCalcTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void comesBack_data();
    void comesBack();

private:
    QTemporaryDir m_folder;
    // What Calc shows in the cell of each value, by form.
    std::map<Form, std::map<std::size_t, QString>> m_shown;

    QString convert(const QString &file, const QString &importFilter);
};

QString LibreOfficeCalcTest::convert(const QString &file, const QString &importFilter)
{
    const QString output = m_folder.filePath(u"out"_s);
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // Headless whatever display the test has.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    soffice.setProcessEnvironment(environment);
    soffice.start(QStringLiteral(TARMELON_SOFFICE),
                  {u"-env:UserInstallation=%1"_s.arg(QUrl::fromLocalFile(m_folder.filePath(u"profile"_s)).toString()),
                   u"--headless"_s, u"--norestore"_s, u"--nolockcheck"_s, u"--infilter=%1"_s.arg(importFilter),
                   u"--convert-to"_s, csvExport, u"--outdir"_s, output, file});
    if (!soffice.waitForFinished(sofficeTimeoutMs)) {
        soffice.kill();
        soffice.waitForFinished();
        qWarning("soffice did not finish: %s", soffice.readAll().constData());
        return {};
    }
    const QString converted = QDir(output).filePath(QFileInfo(file).completeBaseName() + u".csv"_s);
    if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0 || !QFile::exists(converted)) {
        qWarning("soffice failed: %s", soffice.readAll().constData());
        return {};
    }
    return converted;
}

void LibreOfficeCalcTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    ListOfRows list;
    QByteArray copiedText;
    QByteArray copiedHtml = "<html><head><meta charset=\"utf-8\"></head><body>";
    for (std::size_t index = 0; index < values.size(); ++index) {
        const QStringList cells{values[index].text, marker(index)};
        list.add(cells);
        const std::unique_ptr<QMimeData> copied(tarmelon::rowAsClipboardData(ListOfRows::mainWindowHeadings(), cells));
        copiedText += copied->text().toUtf8() + '\n';
        copiedHtml += copied->html().toUtf8();
    }
    copiedHtml += "</body></html>";

    const QString csvFile = m_folder.filePath(u"list.csv"_s);
    const tarmelon::ExportResult saved = tarmelon::writeListAsCsv(list, csvFile);
    QVERIFY2(saved.ok, qPrintable(saved.errorText));
    const QString textFile = m_folder.filePath(u"copied-text.txt"_s);
    const QString htmlFile = m_folder.filePath(u"copied-html.html"_s);
    QVERIFY(write(textFile, copiedText));
    QVERIFY(write(htmlFile, copiedHtml));

    const std::pair<Form, QString> runs[] = {
        {Form::CsvFile, convert(csvFile, csvImport(';'))},
        {Form::CopiedText, convert(textFile, csvImport('\t'))},
        {Form::CopiedHtml, convert(htmlFile, htmlImport)},
    };
    for (const auto &[form, converted] : runs) {
        QVERIFY(!converted.isEmpty());
        QFile file(converted);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<QByteArray> text = tarmelon::csv::utf8TextOfFile(file.readAll());
        QVERIFY(text);
        tarmelon::csv::Reader reader(*text);
        tarmelon::csv::Record record;
        while (reader.next(record)) {
            if (record.fields.size() < 2)
                continue;
            for (std::size_t index = 0; index < values.size(); ++index) {
                if (textOf(record.fields[1]) == marker(index))
                    m_shown[form][index] = textOf(record.fields[0]);
            }
        }
    }
}

void LibreOfficeCalcTest::comesBack_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("index");
    const std::pair<Form, const char *> forms[] = {
        {Form::CsvFile, "CSV file"}, {Form::CopiedText, "copied text"}, {Form::CopiedHtml, "copied HTML"}};
    for (const auto &[form, formName] : forms) {
        for (std::size_t index = 0; index < values.size(); ++index)
            QTest::addRow("%s: %s", formName, values[index].name) << int(form) << int(index);
    }
}

void LibreOfficeCalcTest::comesBack()
{
    QFETCH(int, form);
    QFETCH(int, index);
    const Value &value = values[std::size_t(index)];
    const std::map<std::size_t, QString> &shownInForm = m_shown[Form(form)];
    const auto shown = shownInForm.find(std::size_t(index));
    QVERIFY2(shown != shownInForm.end(), "the row is missing");
    if (!value.runnable) {
        QCOMPARE(shown->second, value.text);
        return;
    }
    // Its own text, maybe after the guard's quote; HTML keeps no space at the
    // ends of a cell.
    QString text = shown->second.trimmed();
    if (text != value.text.trimmed() && text.startsWith(u'\''))
        text.remove(0, 1);
    QCOMPARE(text, value.text.trimmed());
}

QTEST_GUILESS_MAIN(LibreOfficeCalcTest)
#include "tst_libreofficecalc.moc"
