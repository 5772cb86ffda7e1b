// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a list given as JSON as an Excel workbook, as the program saves the
// shown list, for check_xlsx_list.py to read back with a reader of its own:
//   xlsx_list_writer LIST.json WORKBOOK.xlsx
// where LIST.json is {"headings": [six texts], "rows": [[six texts], ...]}.
#include "export/ListAsXlsx.h"
#include "support/export/ListOfRows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

ListOfRows listFromJson(const QJsonObject &json)
{
    QStringList headings;
    for (const QJsonValue heading : json.value(QLatin1StringView("headings")).toArray())
        headings.append(heading.toString());
    ListOfRows list({}, headings);
    for (const QJsonValue row : json.value(QLatin1StringView("rows")).toArray()) {
        const QJsonArray cells = row.toArray();
        ListOfRows::Values values;
        for (int column = 0; column < ListOfRows::ColumnCount; ++column)
            values[static_cast<std::size_t>(column)] = cells.at(column).toString().toStdString();
        list.append(std::move(values));
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xlsx_list_writer LIST.json WORKBOOK.xlsx\n");
        return 2;
    }
    QFile input(QFile::decodeName(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "xlsx_list_writer: cannot read %s\n", argv[1]);
        return 2;
    }
    const tarmelon::ExportResult result = tarmelon::writeListAsXlsx(
        listFromJson(QJsonDocument::fromJson(input.readAll()).object()), QFile::decodeName(argv[2]));
    if (!result.ok) {
        std::fprintf(stderr, "xlsx_list_writer: %s\n", result.errorText.toUtf8().constData());
        return 1;
    }
    return 0;
}
