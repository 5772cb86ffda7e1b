// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/OrgTable.h"
#include "core/ShownList.h"

#include <array>
#include <functional>
#include <string>

// Catalogues for measuring: records with Cyrillic values of realistic length,
// spread over a given number of cities and types. A file once made is reused.
struct CatalogueShape
{
    int records = 0;
    int cities = 300;
    int typesPerCity = 40;
};

// Makes (or finds) the catalogue in folder/<name made from the shape>/database.db
// and returns the folder that holds it.
std::string ensureCatalogue(const std::string &folder, const CatalogueShape &shape);

// One generated record: name, type, director, city, address and nationality.
using BenchRecord = std::array<std::string, tarmelon::orgColumnCount>;

// The record's values as a row of a shown list: views into the record.
inline tarmelon::ShownList::Row rowOf(const BenchRecord &record)
{
    tarmelon::ShownList::Row row;
    for (std::size_t column = 0; column < record.size(); ++column)
        row[column] = record[column];
    return row;
}

// Hands the records of the shape over one at a time, the same ones on every
// run and the same that ensureCatalogue() stores.
void forEachRecord(const CatalogueShape &shape, const std::function<void(const BenchRecord &)> &use);
