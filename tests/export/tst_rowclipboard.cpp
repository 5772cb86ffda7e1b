// SPDX-License-Identifier: GPL-3.0-or-later
// A row put on the clipboard: its plain text and its HTML table, with the
// cells a spreadsheet would run guarded in each by the rule of CSV.
#include "export/RowClipboard.h"

#include <QMimeData>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class RowClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void aCellInBothForms_data();
    void aCellInBothForms();
};

void RowClipboardTest::aCellInBothForms_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("htmlCell");
    // The opening cell tag that every guarded cell is expected to carry in the HTML, marking the
    // cell's content as text so a spreadsheet does not run it; cells that need no guard get a bare
    // <td>.
    const QString asText = uR"(<td sdnum="1049;0;@" style="mso-number-format:'\@'">)"_s;

    // A leading "=" is guarded in both forms: the plain text gets an apostrophe in front, while
    // the HTML keeps the value as typed and guards it by the text-format tag instead.
    QTest::newRow("a formula") << u"=Дружба="_s << u"'=Дружба="_s << asText + u"=Дружба=</td>"_s;
    QTest::newRow("another program") << u"+cmd|' /C calc'!A0"_s << u"'+cmd|' /C calc'!A0"_s
                                     << asText + u"+cmd|' /C calc'!A0</td>"_s;
    // A quote already in front of a formula is itself doubled in the plain text, so the pasted
    // cell keeps the quote the person typed.
    QTest::newRow("a quote before a formula") << u"'=x"_s << u"''=x"_s << asText + u"'=x</td>"_s;
    // A plus sign followed by a digit is left alone, unlike "+cmd" above, so telephone numbers
    // paste unchanged and stay bare cells in HTML.
    QTest::newRow("a telephone number") << u"+7 843 231-45-67"_s << u"+7 843 231-45-67"_s
                                        << u"<td>+7 843 231-45-67</td>"_s;
    QTest::newRow("a dash") << u"-"_s << u"-"_s << u"<td>-</td>"_s;
    QTest::newRow("a nickname") << u"@arirang_club"_s << u"@arirang_club"_s << u"<td>@arirang_club</td>"_s;
    // Because the telephone number is not guarded, its leading quote is not doubled either.
    QTest::newRow("a quote before a telephone number") << u"'+7 999"_s << u"'+7 999"_s << u"<td>'+7 999</td>"_s;
    // HTML drops white space at the start of a cell, the plain text keeps a space.
    QTest::newRow("a space before a formula") << u" =1+1"_s << u" =1+1"_s << asText + u" =1+1</td>"_s;
    // The line break turns into a space in the plain text and into <br> in the HTML, and the
    // formula after it is still guarded.
    QTest::newRow("a line break before a formula") << u"\n=1+1"_s << u" =1+1"_s << asText + u"<br>=1+1</td>"_s;
    QTest::newRow("a tab before a formula") << u"\t=1+1"_s << u" =1+1"_s << asText + u"\t=1+1</td>"_s;
    // Only the start of a cell decides: a formula after the first line gets no guard in either
    // form.
    QTest::newRow("a formula on the second line") << u"Союз\r\n=1+1"_s << u"Союз =1+1"_s << u"<td>Союз<br>=1+1</td>"_s;
    // Markup stays literal in the plain text but is entity-escaped in the HTML, so the table's own
    // tags are the only markup.
    QTest::newRow("markup") << u"<b>«Мир» & \"Дружба\"</b>"_s << u"<b>«Мир» & \"Дружба\"</b>"_s
                            << u"<td>&lt;b&gt;«Мир» &amp; &quot;Дружба&quot;&lt;/b&gt;</td>"_s;
}

void RowClipboardTest::aCellInBothForms()
{
    QFETCH(QString, cell);
    QFETCH(QString, text);
    QFETCH(QString, htmlCell);
    // The caller owns the returned QMimeData, so unique_ptr frees it when the test ends.
    const std::unique_ptr<QMimeData> data(
        tarmelon::rowAsClipboardData({u"Наименование"_s, u"Город"_s}, {cell, u"Казань"_s}));
    // The plain text holds the data row only, its cells joined by a tab, with no heading line.
    QCOMPARE(data->text(), text + u"\tКазань"_s);
    // The HTML, unlike the plain text, carries the headings as a <th> row before the data row.
    QCOMPARE(data->html(), u"<table><tr><th>Наименование</th><th>Город</th></tr><tr>"_s + htmlCell
                               + u"<td>Казань</td></tr></table>"_s);
}

QTEST_GUILESS_MAIN(RowClipboardTest)
#include "tst_rowclipboard.moc"
