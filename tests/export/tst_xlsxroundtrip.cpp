// SPDX-License-Identifier: GPL-3.0-or-later
// A workbook the program saved reads back exactly, cell for cell.
#include "core/Workbook.h"
#include "export/ListAsXlsx.h"
#include "support/export/ListOfRows.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tarmelon::workbook;

class TestXlsxRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void savedListReadsBack();
};

void TestXlsxRoundTrip::savedListReadsBack()
{
    // What a person may type into a field, the awkward cases first: line
    // breaks of every kind, a tab, look-alikes of the workbook's own escape,
    // leading zeros, a formula's look, edge spaces, letters outside
    // Windows-1251, empty cells between full ones.
    ListOfRows list;
    list.add({u"Общество «Дружба»"_s, u"007"_s, u"=1+1"_s, u"Казань"_s, u"строка\r\nвторая\nтретья\rчетвёртая"_s,
              u"Татары"_s});
    list.add({u"_x0041_ и _x005F_"_s, u"таб\tтаб"_s, u" пробелы "_s, u"Өмет Җ Հայ ქართ 🙂"_s,
              QString(), u"<&>\"'"_s});
    list.add({u"Только имя"_s});
    list.add({u"89171234567"_s, u"-5"_s, u"15.03.2024"_s, u"ИСТИНА"_s, u"0,1"_s, u"12345"_s});

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Организации.xlsx"_s);
    QVERIFY(tarmelon::writeListAsXlsx(list, path).ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));

    const Workbook workbook = Workbook::read(file.readAll());
    QCOMPARE(workbook.problem(), Problem::None);
    QCOMPARE(workbook.sheetNames(), QStringList{u"Организации"_s});
    SheetReader reader(workbook.sheet(0));
    Row row;
    QVERIFY(reader.next(row));
    QCOMPARE(row.number, 1);
    QCOMPARE(row.cells.size(), std::size_t{ListOfRows::ColumnCount});
    for (int column = 0; column < ListOfRows::ColumnCount; ++column)
        QCOMPARE(QString::fromStdString(std::string(row.cells[column])), list.headings().at(column));
    for (qint64 index = 0; index < list.rowCount(); ++index) {
        QVERIFY(reader.next(row));
        QCOMPARE(row.number, index + 2);
        QCOMPARE(row.cells.size(), std::size_t{ListOfRows::ColumnCount});
        const tarmelon::ShownList::Row saved = list.row(index);
        for (std::size_t column = 0; column < saved.size(); ++column)
            QCOMPARE(row.cells[column], saved[column]);
    }
    QVERIFY(!reader.next(row));
}

QTEST_GUILESS_MAIN(TestXlsxRoundTrip)
#include "tst_xlsxroundtrip.moc"
