// SPDX-License-Identifier: GPL-3.0-or-later
// The shown list saved as an Excel workbook: the file appears whole or not at
// all, whatever fails and whenever the person stops it. What the workbook
// holds is read back by an independent reader (check_xlsx_list.py).
#include "export/ListAsXlsx.h"
#include "support/export/Files.h"
#include "support/export/ListOfRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Each row carries its number in two columns, so rows differ and a lost or repeated row would
// show.
ListOfRows numberedRows(int count)
{
    ListOfRows list;
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        list.append({"Общество «Дружба» №" + number, "Культурный центр", "Петросян Арсен Владимирович",
                     "Город-" + number, "ул. Садовая, д. " + number, "армяне"});
    }
    return list;
}

bool isZipArchive(const QByteArray &content)
{
    // An .xlsx is a ZIP package, so a whole file starts with the ZIP local-file-header signature.
    return content.startsWith("PK\x03\x04");
}

// A list that claims more rows than a sheet holds and must never be read.
class LongerThanASheet : public tarmelon::ShownList
{
public:
    QStringList headings() const override { return ListOfRows::mainWindowHeadings(); }
    // One row more than a sheet may take, so the length check can fail before any row is read.
    qint64 rowCount() const override { return tarmelon::XlsxListMaxRows + 1; }
    Row row(qint64) const override
    {
        // Counts every call; mutable because row() is const, and the test requires it to stay 0.
        ++rowsRead;
        return {};
    }
    mutable int rowsRead = 0;
};

// Pre-existing content, used to check that a save replaces the file on success and leaves it
// untouched when stopped.
const QByteArray oldContent = "the workbook saved last week";

} // namespace

class XlsxListTest : public QObject
{
    Q_OBJECT

private slots:
    void writesWholeWorkbook_data();
    void writesWholeWorkbook();
    void valuesPastExcelsLimitDoNotFailTheFile_data();
    void valuesPastExcelsLimitDoNotFailTheFile();
    void progressCountsRowsThenPacking();
    void stopLeavesNothingChanged_data();
    void stopLeavesNothingChanged();
    void refusesListLongerThanASheet();
};

void XlsxListTest::writesWholeWorkbook_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("new file") << 3 << false;
    QTest::newRow("replaces old file") << 3 << true;
    QTest::newRow("empty list") << 0 << false;
}

void XlsxListTest::writesWholeWorkbook()
{
    QFETCH(int, rows);
    QFETCH(bool, oldFile);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Организации.xlsx"_s);
    // An old file sits at the target path beforehand, so the save must replace it rather than fail
    // or leave it behind.
    if (oldFile)
        writeFile(path, oldContent);
    const tarmelon::ExportResult result = tarmelon::writeListAsXlsx(numberedRows(rows), path);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QVERIFY(!result.cancelled);
    QVERIFY(result.errorText.isEmpty());
    QCOMPARE(result.cellsCut, 0);
    QVERIFY(isZipArchive(contentOf(path)));
    // Only the workbook remains in the folder, with no temporary or leftover file beside it.
    QCOMPARE(namesIn(folder.path()), QStringList{u"Организации.xlsx"_s});
}

void XlsxListTest::valuesPastExcelsLimitDoNotFailTheFile_data()
{
    // libxlsxwriter refuses a value past the limit as it counts it; the cut
    // must agree with it, or one long value fails the whole file.
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("ascii") << QByteArray(40000, 'a');
    QTest::newRow("cyrillic") << u"ж"_s.toUtf8().repeated(40000);
    QTest::newRow("emoji") << u"😀"_s.toUtf8().repeated(40000);
    QTest::newRow("escape look-alikes") << QByteArray("_x0041_").repeated(6000);
    QTest::newRow("control characters") << QByteArray("\x01").repeated(40000);
}

void XlsxListTest::valuesPastExcelsLimitDoNotFailTheFile()
{
    QFETCH(QByteArray, value);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"list.xlsx"_s);
    // The long value is in the first and last columns, so exactly two cells are cut while the file
    // still saves.
    const ListOfRows list({{value.toStdString(), "Тип", "", "", "", value.toStdString()}});
    const tarmelon::ExportResult result = tarmelon::writeListAsXlsx(list, path);
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QVERIFY(isZipArchive(contentOf(path)));
    QCOMPARE(result.cellsCut, 2);
}

void XlsxListTest::progressCountsRowsThenPacking()
{
    QTemporaryDir folder;
    QList<std::pair<qint64, qint64>> asked;
    // For 2500 rows the total reported is 5000: writing the rows counts as 2500 and packing the
    // workbook as the other 2500.
    const tarmelon::ExportResult result = tarmelon::writeListAsXlsx(numberedRows(2500), folder.filePath(u"list.xlsx"_s),
                                                                    [&](qint64 done, qint64 total) {
                                                                        asked.append({done, total});
                                                                        return true;
                                                                    });
    QVERIFY(result.ok);
    // Progress is asked at the start, every 1000 rows, after the last row (2500), and once packing
    // is done (5000).
    const QList<std::pair<qint64, qint64>> expected = {
        {0, 5000}, {1000, 5000}, {2000, 5000}, {2500, 5000}, {5000, 5000}};
    QCOMPARE(asked, expected);
}

void XlsxListTest::stopLeavesNothingChanged_data()
{
    QTest::addColumn<qint64>("stopAt");
    QTest::addColumn<bool>("oldFile");
    const std::pair<const char *, qint64> moments[] = {
        {"at the start", 0}, {"amid the rows", 1000}, {"before packing", 2500}, {"after packing", 5000}};
    for (const auto &[moment, done] : moments) {
        QTest::addRow("%s, no old file", moment) << done << false;
        QTest::addRow("%s, old file", moment) << done << true;
    }
}

void XlsxListTest::stopLeavesNothingChanged()
{
    QFETCH(qint64, stopAt);
    QFETCH(bool, oldFile);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"list.xlsx"_s);
    if (oldFile)
        writeFile(path, oldContent);
    const QStringList before = namesIn(folder.path());
    qint64 lastAsked = -1;
    const tarmelon::ExportResult result = tarmelon::writeListAsXlsx(numberedRows(2500), path, [&](qint64 done, qint64) {
        lastAsked = done;
        // The callback agrees until done reaches stopAt and refuses at that report, so a stop at 0
        // refuses the very first call.
        return done < stopAt;
    });
    QVERIFY(result.cancelled);
    QVERIFY(!result.ok);
    QVERIFY(result.errorText.isEmpty());
    // The stop is acted on at once: no progress call comes after the refused one.
    QCOMPARE(lastAsked, stopAt);
    // A stop leaves the folder as it was, with no partial workbook and no temporary file, and any
    // old file keeps its content.
    QCOMPARE(namesIn(folder.path()), before);
    if (oldFile)
        QCOMPARE(contentOf(path), oldContent);
}

void XlsxListTest::refusesListLongerThanASheet()
{
    QTemporaryDir folder;
    const LongerThanASheet list;
    bool asked = false;
    const tarmelon::ExportResult result = tarmelon::writeListAsXlsx(list, folder.filePath(u"list.xlsx"_s),
                                                                    [&](qint64, qint64) {
                                                                        asked = true;
                                                                        return true;
                                                                    });
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    // The message names the sheet's row limit and the list's row count, with a no-break space
    // between digit groups.
    QCOMPARE(result.errorText,
             u"На листе Excel помещается не больше 1\u00A0048\u00A0575 строк, а в списке их 1\u00A0048\u00A0576."_s);
    // The refusal comes from rowCount alone: no row is read, progress is never asked, and no file
    // is created.
    QCOMPARE(list.rowsRead, 0);
    QVERIFY(!asked);
    QCOMPARE(namesIn(folder.path()), QStringList());
}

QTEST_GUILESS_MAIN(XlsxListTest)
#include "tst_xlsxlist.moc"
