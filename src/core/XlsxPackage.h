// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Workbook.h"

#include <map>
#include <string>
#include <string_view>

// The parts of an Office Open XML package find each other through
// relationships: a part's ".rels" part names the parts it uses by an id and a
// type, each as a path relative to the part's folder or from the root.
namespace tarmelon::workbook {

class ZipParts;

struct Relationship
{
    std::string type;   // a URI whose last segment says the kind: …/worksheet
    std::string target; // the part's name in the archive
};

class Relationships
{
public:
    // Reads the relationships of the named part, or of the package itself for
    // the empty name. A part without a ".rels" part has none.
    Problem read(ZipParts &parts, std::string_view part);

    const Relationship *find(std::string_view id) const;
    // The first relationship whose type ends in "/kind".
    const Relationship *ofType(std::string_view kind) const;

private:
    std::map<std::string, Relationship, std::less<>> m_relationships;
};

// Whether a relationship's type is of the kind ("worksheet", "styles", …).
bool isOfType(const Relationship &relationship, std::string_view kind);

// A target as a part name: relative to the folder of the part that names it
// ("xl/"), or from the archive's root when it starts with "/", as openpyxl
// writes them; "." and ".." resolved.
std::string partOfTarget(std::string_view sourceFolder, std::string_view target);

} // namespace tarmelon::workbook
