// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XmlEvents.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace tarmelon::workbook {

namespace {

constexpr std::string_view xmlSpace = "http://www.w3.org/XML/1998/namespace";

struct QualifiedName
{
    std::string_view prefix; // empty when there is none
    std::string_view local;
};

QualifiedName splitQualified(const char *name)
{
    const std::string_view whole(name);
    const std::size_t colon = whole.find(':');
    if (colon == std::string_view::npos)
        return {{}, whole};
    return {whole.substr(0, colon), whole.substr(colon + 1)};
}

// "xmlns" or "xmlns:p": the prefix it declares ("" for the default), or none.
std::optional<std::string_view> declaredPrefix(const char *attribute)
{
    if (std::strncmp(attribute, "xmlns", 5) != 0)
        return std::nullopt;
    if (attribute[5] == '\0')
        return std::string_view();
    if (attribute[5] == ':')
        return std::string_view(attribute + 6);
    return std::nullopt;
}

} // namespace

// The namespace declarations in scope. Expat can resolve names itself, but
// then copies each one into a string of namespace and local name; workbooks'
// parts are mostly names, so resolving their few prefixes here saves about a
// quarter of the reading.
class XmlNamespaces
{
public:
    std::string_view resolve(std::string_view prefix) const
    {
        if (prefix == "xml")
            return xmlSpace;
        for (auto declaration = m_declarations.rbegin(); declaration != m_declarations.rend(); ++declaration) {
            if (declaration->prefix == prefix)
                return declaration->space;
        }
        return {};
    }

    void enter(const char **attributes)
    {
        ++m_depth;
        for (const char **pair = attributes; *pair; pair += 2) {
            if (const auto prefix = declaredPrefix(pair[0]))
                m_declarations.push_back({std::string(*prefix), std::string(pair[1]), m_depth});
        }
    }

    void leave()
    {
        while (!m_declarations.empty() && m_declarations.back().depth == m_depth)
            m_declarations.pop_back();
        --m_depth;
    }

private:
    struct Declaration
    {
        std::string prefix;
        std::string space;
        int depth;
    };
    std::vector<Declaration> m_declarations;
    int m_depth = 0;
};

std::optional<std::string_view> XmlAttributes::value(std::string_view space, std::string_view local) const
{
    for (const char **pair = m_pairs; *pair; pair += 2) {
        const QualifiedName name = splitQualified(pair[0]);
        if (name.local != local)
            continue;
        if (name.prefix.empty() ? space.empty() : name.prefix != "xmlns" && m_namespaces.resolve(name.prefix) == space)
            return std::string_view(pair[1]);
    }
    return std::nullopt;
}

struct XmlEvents::Parser
{
    XML_Parser parser = nullptr;
    XmlHandler *handler = nullptr;
    XmlNamespaces namespaces;

    XmlName nameOf(const char *qualified) const
    {
        const QualifiedName name = splitQualified(qualified);
        return {namespaces.resolve(name.prefix), name.local};
    }

    ~Parser()
    {
        if (parser)
            XML_ParserFree(parser);
    }
};

XmlEvents::XmlEvents(XmlHandler &handler)
    : m_parser(std::make_unique<Parser>())
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    m_parser->parser = parser;
    m_parser->handler = &handler;
    if (!parser)
        return;
    XML_SetUserData(parser, m_parser.get());
    XML_SetElementHandler(
        parser,
        [](void *user, const XML_Char *name, const XML_Char **attributes) {
            auto *self = static_cast<Parser *>(user);
            self->namespaces.enter(attributes);
            self->handler->startElement(self->nameOf(name), XmlAttributes(attributes, self->namespaces));
        },
        [](void *user, const XML_Char *name) {
            auto *self = static_cast<Parser *>(user);
            self->handler->endElement(self->nameOf(name));
            self->namespaces.leave();
        });
    XML_SetCharacterDataHandler(parser, [](void *user, const XML_Char *text, int length) {
        static_cast<Parser *>(user)->handler->text(std::string_view(text, static_cast<std::size_t>(length)));
    });
}

XmlEvents::~XmlEvents() = default;

bool XmlEvents::feed(std::string_view piece, bool last)
{
    XML_Parser parser = m_parser->parser;
    if (!parser)
        return false;
    // Pieces come from the zip reader, far below expat's int limit.
    while (piece.size() > INT_MAX / 2) {
        if (XML_Parse(parser, piece.data(), INT_MAX / 2, XML_FALSE) != XML_STATUS_OK)
            return false;
        piece.remove_prefix(INT_MAX / 2);
    }
    return XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), last ? XML_TRUE : XML_FALSE)
           == XML_STATUS_OK;
}

} // namespace tarmelon::workbook
