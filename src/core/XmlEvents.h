// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace tarmelon::workbook {

// An element's or attribute's name: its namespace and its local name. A name
// of no namespace has an empty one.
struct XmlName
{
    std::string_view space;
    std::string_view local;

    bool is(std::string_view wantedSpace, std::string_view wantedLocal) const
    {
        return local == wantedLocal && space == wantedSpace;
    }
};

class XmlNamespaces;

// An element's attributes as the parser hands them over; valid only during
// the call that receives them.
class XmlAttributes
{
public:
    XmlAttributes(const char **pairs, const XmlNamespaces &namespaces)
        : m_pairs(pairs)
        , m_namespaces(namespaces)
    {
    }
    // An attribute without a prefix has no namespace (the default namespace
    // is for elements only).
    std::optional<std::string_view> value(std::string_view space, std::string_view local) const;

private:
    const char **m_pairs;
    const XmlNamespaces &m_namespaces;
};

// What a reader of an XML document is told, in the document's order. Text may
// come in several pieces; entities and character references are resolved.
class XmlHandler
{
public:
    virtual ~XmlHandler() = default;
    virtual void startElement(const XmlName &name, const XmlAttributes &attributes) = 0;
    virtual void endElement(const XmlName &name) = 0;
    virtual void text(std::string_view text) = 0;
};

// A streaming XML parser (expat) with namespaces resolved, fed a document in
// pieces as they are unpacked. It never fetches anything from outside the
// document (no external entity or DTD is loaded).
class XmlEvents
{
public:
    explicit XmlEvents(XmlHandler &handler);
    ~XmlEvents();
    XmlEvents(const XmlEvents &) = delete;
    XmlEvents &operator=(const XmlEvents &) = delete;

    // Parses the next piece of the document; the last piece says so. False
    // once the document is found not to be well-formed.
    bool feed(std::string_view piece, bool last);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
};

} // namespace tarmelon::workbook
