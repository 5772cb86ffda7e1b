// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/XmlScanner.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// An attribute with its namespace resolved.
struct XmlResolvedAttribute
{
    XmlName name;
    std::string_view value;
};

// An element's attributes as the parser hands them over, but for namespace
// declarations; valid only during the call that receives them.
class XmlAttributes
{
public:
    explicit XmlAttributes(std::span<const XmlResolvedAttribute> attributes)
        : m_attributes(attributes)
    {
    }
    // An attribute without a prefix has no namespace (the default namespace
    // is for elements only).
    std::optional<std::string_view> value(std::string_view space, std::string_view local) const
    {
        for (const XmlResolvedAttribute &attribute : m_attributes) {
            if (attribute.name.is(space, local))
                return attribute.value;
        }
        return std::nullopt;
    }

private:
    std::span<const XmlResolvedAttribute> m_attributes;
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

// A streaming XML parser (core/XmlScanner) with namespaces resolved, fed a
// document in pieces as they are unpacked. It never fetches anything from
// outside the document.
class XmlEvents
{
public:
    explicit XmlEvents(XmlHandler &handler);
    ~XmlEvents();
    XmlEvents(const XmlEvents &) = delete;
    XmlEvents &operator=(const XmlEvents &) = delete;

    // Room for the next piece of the document, for a reader (an unpacking
    // archive) to write straight into; then the parser is told how many bytes
    // it wrote, and parses them. False once the document is found not to be
    // well-formed.
    std::span<char> room();
    bool filled(std::size_t count);
    // The document has no more bytes: false when it is not whole.
    bool finish();

private:
    bool tellHandler();

    class Namespaces;
    XmlHandler &m_handler;
    XmlScanner m_scanner;
    std::unique_ptr<Namespaces> m_namespaces;
    std::vector<XmlResolvedAttribute> m_attributes;
};

} // namespace tarmelon::workbook
