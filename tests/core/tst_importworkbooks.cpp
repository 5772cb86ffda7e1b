// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks imported: as openpyxl, Excel and LibreOffice write them
// (workbooks/make_workbooks.py) and as the program saves its list; the
// headings below a title, a sheet chosen, the warnings, and the files that
// are no workbook to read.
#include "core/CatalogueImport.h"
#include "core/Database.h"
#include "core/Workbook.h"
#include "export/ListAsXlsx.h"
#include "support/core/Catalogue.h"
#include "support/export/ListOfRows.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using tarmelon::CatalogueImport;

// Declaring these types as metatypes lets them serve as QTest data columns.
Q_DECLARE_METATYPE(tarmelon::workbook::Problem)
Q_DECLARE_METATYPE(tarmelon::CatalogueImport::FileKind)

namespace {

// Reads a workbook from the folder named by TARMELON_TEST_WORKBOOKS. qFatal stops the run, so a
// file that cannot be read never passes as empty bytes.
QByteArray testWorkbook(const QString &name)
{
    QFile file(QStringLiteral(TARMELON_TEST_WORKBOOKS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the test workbook %s", qPrintable(file.fileName()));
    return file.readAll();
}

// A catalogue with the program's org table and the import's connection to it.
struct Catalogue
{
    // Members are built in declaration order, so the folder exists before the file and the
    // connection use its path. They are destroyed in reverse, so the connection closes before the
    // folder goes.
    WorkingFolder folder;
    CatalogueFile file{folder.filePath(u"database.db"_s)};
    tarmelon::Database db;

    Catalogue()
    {
        // The org table is made through CatalogueFile before the connection opens, so the import
        // finds it.
        file.createOrgTable();
        if (!db.open(folder.filePath(u"database.db"_s)).ok())
            qFatal("cannot open the test catalogue");
    }

    // Each stored row becomes its six columns joined by '|', in id order; a row with a name only
    // reads "Прежняя|||||".
    QStringList rows()
    {
        QStringList joined;
        for (const QStringList &row : file.rows("select name,type,director,city,address,etn from org order by id"))
            joined.append(row.join(u'|'));
        return joined;
    }
};

// A list of awkward values, saved by the program as a workbook.
QByteArray savedList(const ListOfRows &list)
{
    // The list is saved in a folder of its own, and its bytes are read before that folder goes out
    // of scope.
    WorkingFolder folder;
    const QString path = folder.filePath(u"Организации.xlsx"_s);
    if (!tarmelon::writeListAsXlsx(list, path).ok)
        qFatal("cannot save the list");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the saved list");
    return file.readAll();
}

ListOfRows awkwardList()
{
    // Every value is text that an importer could take for something else: a formula, leading
    // zeros, line breaks, an escape-like "_x0041_", a tab, a leading apostrophe, characters
    // outside the BMP, XML's special characters, digits and a date. All of it must come back as
    // stored text.
    ListOfRows list;
    list.add({u"Общество «Дружба»"_s, u"007"_s, u"=1+1"_s, u"Казань"_s, u"строка\r\nвторая\nтретья"_s, u"татары"_s});
    list.add({u"_x0041_ и _x005F_"_s, u"таб\tтаб"_s, u"'x"_s, u"Өмет Җ Հայ ქართ 🙂"_s, QString(),
              u"<&>\"'"_s});
    list.add({u"Только имя"_s});
    list.add({u"89171234567"_s, u"-5"_s, u"15.03.2024"_s, u"+7 999"_s, u"0,1"_s, u"12345"_s});
    return list;
}

QStringList rowsOf(const ListOfRows &list)
{
    QStringList rows;
    // Joins the list's cells the way Catalogue::rows joins stored columns, so the two can be
    // compared directly.
    for (qint64 index = 0; index < list.rowCount(); ++index) {
        QStringList cells;
        for (const std::string_view cell : list.row(index))
            cells.append(QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size())));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

} // namespace

class ImportWorkbooksTest : public QObject
{
    Q_OBJECT

private slots:
    void workbooks_data();
    void workbooks();
    void aSavedListImportsBackExactly();
    void notAWorkbookToRead_data();
    void notAWorkbookToRead();
};

void ImportWorkbooksTest::workbooks_data()
{
    // Each row gives workbook bytes, the sheet index, whether edge spaces are trimmed, then the
    // expected kind, heading row, header problem, stored rows and the three warning counts.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<CatalogueImport::FileKind>("kind");
    QTest::addColumn<qint64>("headingRow");
    QTest::addColumn<QString>("headerProblem");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<qint64>("lostLetters");
    QTest::addColumn<qint64>("edgeSpaces");
    QTest::addColumn<qint64>("repeatedInFile");
    // The openpyxl number below is expected with a no-break space as its group separator.
    const QString nbsp(QChar(0x00A0));

    QTest::newRow("openpyxl: a title, text, numbers, a date, a blank row, other headings left out")
        << testWorkbook(u"openpyxl.xlsx"_s) << 0 << true << CatalogueImport::FileKind::Xlsx << qint64(2) << QString()
        << QStringList{u"Общество «Дружба»|007||||"_s, u"строка\nс переносом|||||"_s, u"|-1"_s + nbsp + u"234,50||||"_s}
        << qint64(0) << qint64(0) << qint64(0);
    // The second sheet has no heading in its first 10 rows, so the heading row is 0, the problem
    // text is given, and nothing is stored.
    QTest::newRow("openpyxl: the second sheet, no headings in it")
        << testWorkbook(u"openpyxl.xlsx"_s) << 1 << true << CatalogueImport::FileKind::Xlsx << qint64(0)
        << u"Ни в одной из первых 10 строк нет столбца «Наименование». В первой строке: «второй лист». Заголовки "
           "столбцов могут быть такими: «Наименование», «Тип», «Председатель», «Город», «Адрес», «Народность»."_s
        << QStringList() << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("Excel: formulas' results, a merged range, a date, edge spaces trimmed")
        << testWorkbook(u"excel.xlsx"_s) << 0 << true << CatalogueImport::FileKind::Xlsx << qint64(1) << QString()
        << QStringList{u"Жирное и обычное||||строка\r\nвторая|"_s,
                       u"15.03.2024||||15.03.2024|"_s,
                       u"178343469134||||89171234567|"_s,
                       u"объединено|||||"_s,
                       u"|||||"_s,
                       u"10||||Наименование|"_s}
        << qint64(0) << qint64(1) << qint64(0);
    // The same workbook without trimming: the address keeps its two trailing spaces, and the cell
    // is still counted once among edge spaces.
    QTest::newRow("Excel: edge spaces kept")
        << testWorkbook(u"excel.xlsx"_s) << 0 << false << CatalogueImport::FileKind::Xlsx << qint64(1) << QString()
        << QStringList{u"Жирное и обычное||||строка\r\nвторая  |"_s,
                       u"15.03.2024||||15.03.2024|"_s,
                       u"178343469134||||89171234567|"_s,
                       u"объединено|||||"_s,
                       u"|||||"_s,
                       u"10||||Наименование|"_s}
        << qint64(0) << qint64(1) << qint64(0);
    // One row repeats the one above it, so repeatedInFile is 1 and only four rows are stored.
    QTest::newRow("LibreOffice: covered cells, repeated rows, a row repeating one above")
        << testWorkbook(u"calc.ods"_s) << 0 << true << CatalogueImport::FileKind::Ods << qint64(2) << QString()
        << QStringList{u"007|||||"_s, u"178343469134|||||"_s, u"повтор|||||"_s, u"строка\nс переносом|||||"_s}
        << qint64(0) << qint64(0) << qint64(1);
    // "?мет" counts as one lost letter. "Центр " counts as one edge space and is stored trimmed.
    ListOfRows warned;
    warned.add({u"?мет"_s, u"Общество"_s});
    warned.add({u"Дом"_s, u"Центр "_s});
    QTest::newRow("saved by the program: each warning")
        << savedList(warned) << 0 << true << CatalogueImport::FileKind::Xlsx << qint64(1) << QString()
        << QStringList{u"?мет|Общество||||"_s, u"Дом|Центр||||"_s} << qint64(1) << qint64(1) << qint64(0);
}

void ImportWorkbooksTest::workbooks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, sheet);
    QFETCH(bool, trim);
    QFETCH(CatalogueImport::FileKind, kind);
    QFETCH(qint64, headingRow);
    QFETCH(QString, headerProblem);
    QFETCH(QStringList, stored);
    QFETCH(qint64, lostLetters);
    QFETCH(qint64, edgeSpaces);
    QFETCH(qint64, repeatedInFile);
    Catalogue catalogue;
    // The name says CSV: the content tells.
    CatalogueImport import(bytes, u"таблица.csv"_s);
    QCOMPARE(import.fileKind(), kind);
    import.chooseSheet(sheet);
    import.setTrimEdgeSpaces(trim);
    // check reads the file and counts everything before anything is stored. rowsToAdd must equal
    // the rows that store then writes.
    const CatalogueImport::Check check = import.check(catalogue.db);
    QCOMPARE(check.headerProblem, headerProblem);
    QCOMPARE(check.fileProblem, QString());
    QCOMPARE(check.lineProblemCount, qint64(0));
    QCOMPARE(check.headingRow, headingRow);
    QCOMPARE(check.lostLetters.count, lostLetters);
    QCOMPARE(check.edgeSpaces.count, edgeSpaces);
    QCOMPARE(check.rowsRepeatedInFile, repeatedInFile);
    QCOMPARE(check.rowsToAdd, qint64(stored.size()));
    // store succeeds only when the headings were found. With a header problem the catalogue stays
    // empty.
    QCOMPARE(import.store(catalogue.db).ok, headerProblem.isEmpty());
    QCOMPARE(catalogue.rows(), stored);
}

void ImportWorkbooksTest::aSavedListImportsBackExactly()
{
    // Saving this list and importing it must give back every cell, and must report no column the
    // import does not know.
    const ListOfRows list = awkwardList();
    const QByteArray bytes = savedList(list);
    Catalogue catalogue;
    CatalogueImport import(bytes, u"Организации.xlsx"_s);
    const CatalogueImport::Check check = import.check(catalogue.db);
    QVERIFY(check.canStore());
    QCOMPARE(check.unknownColumns, QStringList());
    QVERIFY(import.store(catalogue.db).ok);
    QCOMPARE(catalogue.rows(), rowsOf(list));
    // Imported again, every row is held.
    CatalogueImport again(bytes, u"Организации.xlsx"_s);
    const CatalogueImport::Check checkedAgain = again.check(catalogue.db);
    QCOMPARE(checkedAgain.rowsRepeated, list.rowCount());
    QCOMPARE(checkedAgain.rowsToAdd, qint64(0));
}

void ImportWorkbooksTest::notAWorkbookToRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<tarmelon::workbook::Problem>("problem");
    QTest::newRow("cut short") << u"cut-short.xlsx"_s << tarmelon::workbook::Problem::Damaged;
    QTest::newRow("corrupted") << u"corrupted.ods"_s << tarmelon::workbook::Problem::Damaged;
    QTest::newRow("a text file named .xlsx") << u"text.xlsx"_s << tarmelon::workbook::Problem::NotAWorkbook;
    QTest::newRow("password-protected") << u"encrypted.xlsx"_s << tarmelon::workbook::Problem::PasswordProtected;
    QTest::newRow("Excel 97") << u"excel97.xls"_s << tarmelon::workbook::Problem::OldExcelWorkbook;
}

void ImportWorkbooksTest::notAWorkbookToRead()
{
    QFETCH(QString, file);
    QFETCH(tarmelon::workbook::Problem, problem);
    Catalogue catalogue;
    // An earlier row is put in first, so the final check shows that a refused file leaves the
    // catalogue as it was.
    catalogue.file.insert({u"Прежняя"_s, u""_s, u""_s, u""_s, u""_s, u""_s});
    CatalogueImport import(testWorkbook(file), file);
    const CatalogueImport::Check check = import.check(catalogue.db);
    // The problem text must be exactly the one problemText gives for the expected problem.
    QCOMPARE(check.fileProblem, tarmelon::workbook::problemText(problem));
    QVERIFY(!check.canStore());
    QVERIFY(!import.store(catalogue.db).ok);
    QCOMPARE(catalogue.rows(), QStringList{u"Прежняя|||||"_s});
}

QTEST_GUILESS_MAIN(ImportWorkbooksTest)
#include "tst_importworkbooks.moc"
