// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/RowClipboard.h"

#include <QMimeData>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarmelon {

namespace {

QString htmlCells(const QStringList &texts, const QString &tag)
{
    QString cells;
    for (const QString &text : texts) {
        QString escaped = text.toHtmlEscaped();
        escaped.replace(u"\r\n"_s, u"<br>"_s).replace(u'\n', u"<br>"_s).replace(u'\r', u"<br>"_s);
        cells += u"<%1>%2</%1>"_s.arg(tag, escaped);
    }
    return cells;
}

} // namespace

QMimeData *rowAsClipboardData(const QStringList &headings, const QStringList &cells)
{
    static const QRegularExpression breaks(u"[\t\r\n]+"_s);
    QStringList plain;
    for (const QString &cell : cells)
        plain.append(QString(cell).replace(breaks, u" "_s));
    auto *data = new QMimeData;
    data->setText(plain.join(u'\t'));
    data->setHtml(u"<table><tr>"_s + htmlCells(headings, u"th"_s) + u"</tr><tr>"_s + htmlCells(cells, u"td"_s)
                  + u"</tr></table>"_s);
    return data;
}

} // namespace tarmelon
