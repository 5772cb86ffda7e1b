#pragma once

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
