// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/RowClipboard.h"

#include "core/Csv.h"

#include <QMimeData>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

// A text cell to LibreOffice (sdnum, its number format "@") and to Excel
// (mso-number-format): either keeps what such a cell holds as it is.
const QString textCellAttributes = uR"( sdnum="1049;0;@" style="mso-number-format:'\@'")"_s;

// Spaces, tabs, carriage returns, line feeds and form feeds at the start are skipped, so the CSV
// rule judges the cell from its first character after them.
bool needsGuardInHtml(const QString &cell)
{
    qsizetype first = 0;
    while (first < cell.size()
           && (cell[first] == u' ' || cell[first] == u'\t' || cell[first] == u'\r' || cell[first] == u'\n'
               || cell[first] == u'\f'))
        ++first;
    return csv::needsGuard(QStringView(cell).sliced(first).toUtf8().toStdString());
}

QString htmlCell(const QString &tag, const QString &text, bool asText)
{
    // Escaping comes before the breaks are replaced, or the inserted <br> would be escaped too;
    // "\r\n" goes first so that it gives one <br>, not two.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(u"\r\n"_s, u"<br>"_s).replace(u'\n', u"<br>"_s).replace(u'\r', u"<br>"_s);
    return u"<%1%2>%3</%1>"_s.arg(tag, asText ? textCellAttributes : QString(), escaped);
}

} // namespace

QMimeData *rowAsClipboardData(const QStringList &headings, const QStringList &cells)
{
    // A run of tabs and breaks becomes a single space: "a\t\r\nb" gives "a b".
    static const QRegularExpression breaks(u"[\t\r\n]+"_s);
    QStringList plain;
    QString html = u"<table><tr>"_s;
    for (const QString &heading : headings)
        html += htmlCell(u"th"_s, heading, false);
    html += u"</tr><tr>"_s;
    for (const QString &cell : cells) {
        // The cell is copied because replace() changes its string in place.
        const std::string flat = QString(cell).replace(breaks, u" "_s).toStdString();
        plain.append(QString::fromStdString(csv::guard(flat)));
        html += htmlCell(u"td"_s, cell, needsGuardInHtml(cell));
    }
    html += u"</tr></table>"_s;
    // Made without a parent: the caller owns it, usually by handing it to the clipboard.
    auto *data = new QMimeData;
    data->setText(plain.join(u'\t'));
    data->setHtml(html);
    return data;
}

} // namespace tarmelon
