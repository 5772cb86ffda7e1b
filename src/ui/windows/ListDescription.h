// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the main window's list shows, as the command that filled it asked:
// every record, a city or a type in its city from the tree, a search, or a
// nationality. A saved or printed list is named by it.
struct ListDescription
{
    enum class Kind { Everything, City, TypeInCity, Search, Nationality };
    Kind kind = Kind::Everything;
    QString city;     // City, TypeInCity
    QString type;     // TypeInCity
    QString fragment; // Search: the text looked for
    QString column;   // Search: the heading of the column looked in
    QString nationality;

    static ListDescription everything() { return {}; }
    static ListDescription ofCity(const QString &city) { return {Kind::City, city, {}, {}, {}, {}}; }
    static ListDescription ofTypeInCity(const QString &type, const QString &city)
    {
        return {Kind::TypeInCity, city, type, {}, {}, {}};
    }
    static ListDescription ofSearch(const QString &fragment, const QString &column)
    {
        return {Kind::Search, {}, {}, fragment, column, {}};
    }
    static ListDescription ofNationality(const QString &nationality)
    {
        return {Kind::Nationality, {}, {}, {}, {}, nationality};
    }

    // The title of a printed list: «Все организации», «Город: Казань»,
    // «Казань — Общество», «Поиск «орел» в поле «Наименование»»,
    // «Народность: Татары».
    QString title() const;
    // A file name for the saved list, without its extension: «Организации»,
    // «Организации — Казань», «Организации — поиск «орел»», «Организации —
    // татары». What a file name cannot hold on the usual systems is replaced,
    // and a long one is cut.
    QString fileName() const;
};
