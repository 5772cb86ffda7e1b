// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XlsxPackage.h"

#include "core/WorkbookParts.h"
#include "core/XmlEvents.h"
#include "core/ZipParts.h"

#include <vector>

namespace tarmelon::workbook {

namespace {

// This is the namespace of the Relationship elements in a ".rels" part; elements in any other
// namespace are ignored by the handler.
constexpr std::string_view relationshipsSpace = "http://schemas.openxmlformats.org/package/2006/relationships";

// The folder of a part, with its slash: "xl/" for "xl/workbook.xml".
std::string folderOf(std::string_view part)
{
    // No slash means a part at the archive's root, or the empty name of the package itself; both
    // give an empty folder.
    const std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

class RelationshipsHandler : public XmlHandler
{
public:
    // The handler keeps a reference to the caller's map and fills it while the parser runs, so the
    // map must outlive the handler.
    RelationshipsHandler(std::string sourceFolder, std::map<std::string, Relationship, std::less<>> &relationships)
        : m_folder(std::move(sourceFolder))
        , m_relationships(relationships)
    {
    }

    void startElement(const XmlName &name, const XmlAttributes &attributes) override
    {
        // An external target names something outside the archive rather than a part, so it is
        // skipped instead of being resolved against the folder.
        if (!name.is(relationshipsSpace, "Relationship") || attributes.value({}, "TargetMode") == "External")
            return;
        const auto id = attributes.value({}, "Id");
        const auto type = attributes.value({}, "Type");
        const auto target = attributes.value({}, "Target");
        // A relationship missing any of the three attributes is dropped; a repeated Id overwrites
        // the earlier entry.
        if (id && type && target)
            m_relationships[std::string(*id)] = {std::string(*type), partOfTarget(m_folder, *target)};
    }
    void endElement(const XmlName &) override { }
    void text(std::string_view) override { }

private:
    std::string m_folder;
    std::map<std::string, Relationship, std::less<>> &m_relationships;
};

} // namespace

Problem Relationships::read(ZipParts &parts, std::string_view part)
{
    // Cleared first so that a reused object never keeps the relationships of a part read earlier,
    // even when this part has no ".rels".
    m_relationships.clear();
    const std::string folder = folderOf(part);
    // The ".rels" part sits in a "_rels" folder beside its part: "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels", and the empty name gives "_rels/.rels".
    const std::string relationshipsPart = folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
    if (!parts.contains(relationshipsPart))
        return Problem::None;
    RelationshipsHandler handler(folder, m_relationships);
    return parseXmlPart(parts, relationshipsPart, handler);
}

const Relationship *Relationships::find(std::string_view id) const
{
    const auto found = m_relationships.find(id);
    return found == m_relationships.end() ? nullptr : &found->second;
}

const Relationship *Relationships::ofType(std::string_view kind) const
{
    // The map is ordered by id, so "first" means the smallest id in string order, not the first in
    // the file.
    for (const auto &[id, relationship] : m_relationships) {
        if (isOfType(relationship, kind))
            return &relationship;
    }
    return nullptr;
}

bool isOfType(const Relationship &relationship, std::string_view kind)
{
    const std::string_view type = relationship.type;
    // A slash must stand right before the kind, so "…/worksheet" matches "worksheet" but
    // "…/chartsheet" does not match "sheet". A type equal to the kind alone fails the size test.
    return type.size() > kind.size() && type.ends_with(kind) && type[type.size() - kind.size() - 1] == '/';
}

std::string partOfTarget(std::string_view sourceFolder, std::string_view target)
{
    // Example: folder "xl/" and target "../docProps/app.xml" join to "xl/../docProps/app.xml"; the
    // ".." pops "xl", giving "docProps/app.xml".
    const std::string joined = target.starts_with('/') ? std::string(target.substr(1))
                                                       : std::string(sourceFolder) + std::string(target);
    std::vector<std::string_view> segments;
    std::string_view rest(joined);
    while (!rest.empty()) {
        // When no slash remains, find gives npos and the min clamps the segment to the rest of the
        // string; the second min then empties rest without stepping past its end.
        const std::size_t slash = std::min(rest.find('/'), rest.size());
        const std::string_view segment = rest.substr(0, slash);
        rest.remove_prefix(std::min(slash + 1, rest.size()));
        if (segment == "..") {
            // A ".." above the root is dropped rather than failing, so the result never climbs out
            // of the archive.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
    }
    std::string path;
    for (const std::string_view segment : segments) {
        if (!path.empty())
            path += '/';
        path += segment;
    }
    return path;
}

} // namespace tarmelon::workbook
