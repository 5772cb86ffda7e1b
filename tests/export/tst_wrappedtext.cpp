// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ListAsPrintout.h"
#include "export/PageGeometry.h"
#include "export/PageStyle.h"
#include "export/RowLines.h"
#include "export/WrappedText.h"
#include "support/export/ListOfRows.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTest>

using namespace Qt::StringLiterals;
using tarmelon::DeviceFont;
using tarmelon::WrappedText;

namespace {

// A PDF's device, as the pages are laid out for.
class PdfDevice
{
public:
    // The layout is applied to the writer so that fonts are measured on a device laid out just as
    // the printed list is.
    PdfDevice()
    {
        m_buffer.open(QIODevice::WriteOnly);
        tarmelon::useListPageLayout(m_writer);
    }
    QPdfWriter &writer() { return m_writer; }

private:
    // Declared before m_writer so it is built first and the writer is handed a buffer that already
    // exists.
    QBuffer m_buffer;
    QPdfWriter m_writer{&m_buffer};
};

} // namespace

class WrappedTextTest : public QObject
{
    Q_OBJECT

private slots:
    void oneLineJustWhenItFits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic") << u"Общество татарской культуры"_s;
        QTest::newRow("kerned pairs") << u"AVAVAVAV ТуТуТу LTLTLT"_s;
        QTest::newRow("digits and punctuation") << u"ул. Баумана, д. 15/2, оф. 7 — «№ 3»"_s;
        QTest::newRow("letters from another font") << u"Гогоберидзе (გოგობერიძე)"_s;
        QTest::newRow("combining marks") << u"Ахмет Зәки, José"_s;
    }

    // The letters' widths decide most cells; wherever they decide, they must
    // decide as the shaped text does, or a line would stand out of its column.
    void oneLineJustWhenItFits()
    {
        QFETCH(QString, text);
        PdfDevice device;
        // The body font is resolved for the PDF device, in its tabled form, so its metrics match
        // the cells of a printed list.
        const DeviceFont body(tarmelon::pagestyle::bodyFont(), device.writer(), DeviceFont::Letters::Tabled);
        // The shaped width of the whole string, kerning and fallback fonts included, is the
        // yardstick the wrapping must agree with.
        const qreal shaped = body.metrics.horizontalAdvance(text);
        // Even 0.1% more than the shaped width must keep the text on one line.
        for (const qreal factor : {1.001, 1.02, 1.05, 1.5})
            QCOMPARE(WrappedText(text, body, shaped * factor).lineCount(), 1);
        // Even 0.1% less must break it; the factor is printed so a failing margin can be told from
        // the others.
        for (const qreal factor : {0.999, 0.98, 0.95, 0.7})
            QVERIFY2(WrappedText(text, body, shaped * factor).lineCount() >= 2, qPrintable(QString::number(factor)));
    }

    void linesOfLongAndBrokenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columnLetters");
        QTest::addColumn<int>("leastLines");
        QTest::addColumn<int>("mostLines");
        // Each kind of break, \n, \r\n and a lone \r, counts once, so four pieces give exactly
        // four lines and \r\n gives no empty line.
        QTest::newRow("every kind of line break") << u"один\nдва\r\nтри\rчетыре"_s << 40 << 4 << 4;
        // 300 letters in a column 50 letters wide make 6 lines if the word is cut at the column
        // edge; the one spare line allows for where the cut falls.
        QTest::newRow("a word longer than the column") << QString(300, u'ё') << 50 << 6 << 7;
        // 100 words of 5 letters with spaces between are about 600 letter widths, so about 10
        // lines at 60 letters each; up to 12 are allowed because a space is narrower than "ё" and
        // words go whole to the next line.
        QTest::newRow("words wrap") << u"слово "_s.repeated(100).trimmed() << 60 << 10 << 12;
    }

    void linesOfLongAndBrokenText()
    {
        QFETCH(QString, text);
        QFETCH(int, columnLetters);
        QFETCH(int, leastLines);
        QFETCH(int, mostLines);
        PdfDevice device;
        const DeviceFont body(tarmelon::pagestyle::bodyFont(), device.writer(), DeviceFont::Letters::Tabled);
        // The column width is given in widths of "ё", so the row's counts mean letters.
        const int lines = WrappedText(text, body, columnLetters * body.metrics.horizontalAdvance(u'ё')).lineCount();
        QVERIFY2(lines >= leastLines && lines <= mostLines, qPrintable(QString::number(lines)));
    }

    void titleCutToLines()
    {
        PdfDevice device;
        const DeviceFont title(tarmelon::pagestyle::titleFont(), device.writer());
        // About a hundred average characters wide, so the long title below cannot fit in two
        // lines.
        const qreal width = 100 * title.metrics.averageCharWidth();
        const QString shortTitle = u"Поиск «орел» в поле «Наименование»"_s;
        // A title that fits within two lines comes back unchanged.
        QCOMPARE(tarmelon::cutToLines(shortTitle, title, width, 2), shortTitle);
        // 200 repeats of "улица " make the title run far past two lines.
        const QString longTitle = u"Поиск «%1» в поле «Адрес»"_s.arg(u"улица "_s.repeated(200));
        const QString cut = tarmelon::cutToLines(longTitle, title, width, 2);
        // A cut title ends in the ellipsis character U+2026.
        QVERIFY(cut.endsWith(QChar(0x2026)));
        QVERIFY(cut.startsWith(u"Поиск «улица улица"_s));
        // After the cut, the title plus its ellipsis still fills exactly two lines.
        QCOMPARE(WrappedText(cut, title, width).lineCount(), 2);
    }

    // A value recurs in columns of other widths: each column counts its own lines.
    void rowLinesAsEachCellWraps()
    {
        PdfDevice device;
        ListOfRows list = ListOfRows::numbered(5);
        const QString value = u"Национально-культурная автономия татар"_s;
        // The same long value in all six columns, each of its own width, so a count taken for one
        // column cannot stand for another.
        list.add({value, value, value, value, value, value});
        list.add({u"Татары"_s, value, u"Татары"_s, u"Татары"_s, value, value});
        // A row of four values leaves the last two cells empty.
        list.add({value, u"Тип"_s, u"Лицо"_s, value});
        const tarmelon::PageGeometry geometry(device.writer(), list, u"Все организации"_s);
        tarmelon::RowLines rowLines(geometry);
        // The second pass asks again for rows already counted, so anything RowLines keeps from the
        // first pass must still match a fresh wrap.
        for (int pass = 0; pass < 2; ++pass) {
            for (qint64 row = 0; row < list.rowCount(); ++row)
                QCOMPARE(rowLines.of(list.row(row)),
                         tarmelon::PageGeometry::lineCount(geometry.wrapRow(list.row(row))));
        }
    }
};

QTEST_MAIN(WrappedTextTest)
#include "tst_wrappedtext.moc"
