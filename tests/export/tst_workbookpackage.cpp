// SPDX-License-Identifier: GPL-3.0-or-later
// A workbook read back before it takes its name: found whole as written, and
// not whole with a part cut short, a piece lost amid the rows, a row too few,
// or a byte of the package changed.
#include "export/ListAsXlsx.h"
#include "export/WorkbookPackage.h"
#include "support/export/Files.h"
#include "support/export/ListOfRows.h"
#include "support/export/PackageParts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString sheet = u"xl/worksheets/sheet1.xml"_s;
constexpr int Rows = 600; // a sheet read in several pieces, some rows cut by their borders

enum class Damage { None, SheetCutShort, PieceLostAmidRows, RowRemoved, OtherPartCutShort, ByteChanged, NoPackage };

} // namespace

class WorkbookPackageTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeOnlyAsWritten_data();
    void wholeOnlyAsWritten();
};

void WorkbookPackageTest::wholeOnlyAsWritten_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("whole");
    QTest::newRow("as written") << Damage::None << true;
    QTest::newRow("the sheet cut short") << Damage::SheetCutShort << false;
    // A buffer of the library's that never reached the disk.
    QTest::newRow("4 KiB lost amid the rows") << Damage::PieceLostAmidRows << false;
    QTest::newRow("a row fewer, the rest well-formed") << Damage::RowRemoved << false;
    QTest::newRow("the styles cut short") << Damage::OtherPartCutShort << false;
    QTest::newRow("a byte of the package changed") << Damage::ByteChanged << false;
    QTest::newRow("no package at all") << Damage::NoPackage << false;
}

void WorkbookPackageTest::wholeOnlyAsWritten()
{
    QFETCH(Damage, damage);
    QFETCH(bool, whole);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"list.xlsx"_s);
    QVERIFY(tarmelon::writeListAsXlsx(ListOfRows::numbered(Rows), path).ok);
    QMap<QString, QByteArray> parts = packageParts(path);
    QVERIFY(parts.contains(sheet));
    QByteArray &rows = parts[sheet];
    switch (damage) {
    case Damage::None:
        break;
    case Damage::SheetCutShort:
        rows.chop(rows.size() / 2);
        break;
    case Damage::PieceLostAmidRows:
        rows.remove(rows.size() / 2, 4096);
        break;
    case Damage::RowRemoved: {
        const qsizetype start = rows.indexOf("<row ", rows.size() / 2);
        rows.remove(start, rows.indexOf("</row>", start) + 6 - start);
        break;
    }
    case Damage::OtherPartCutShort:
        QVERIFY(parts.contains(u"xl/styles.xml"_s));
        parts[u"xl/styles.xml"_s].chop(20);
        break;
    case Damage::ByteChanged:
    case Damage::NoPackage:
        break;
    }
    if (damage == Damage::ByteChanged) {
        // In the middle of the package, where the sheet's compressed rows are.
        QByteArray package = contentOf(path);
        package[package.size() / 2] = char(package[package.size() / 2] ^ 0x55);
        writeFile(path, package);
    } else if (damage == Damage::NoPackage) {
        writeFile(path, "a file that is no workbook");
    } else if (damage != Damage::None) {
        QVERIFY(writePackage(path, parts));
    }
    QCOMPARE(tarmelon::isWholeWorkbook(path, Rows + 1), whole);
}

QTEST_GUILESS_MAIN(WorkbookPackageTest)
#include "tst_workbookpackage.moc"
