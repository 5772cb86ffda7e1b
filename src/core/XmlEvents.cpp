// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XmlEvents.h"

#include <expat.h>

#include <climits>
#include <cstring>

namespace tarmelon::workbook {

namespace {

// Between a name's namespace and its local name in what expat hands over; no
// namespace name holds it.
constexpr char namespaceSeparator = '\x01';

XmlName splitName(const char *name)
{
    const char *separator = std::strchr(name, namespaceSeparator);
    if (!separator)
        return {{}, name};
    return {std::string_view(name, static_cast<std::size_t>(separator - name)), separator + 1};
}

} // namespace

std::optional<std::string_view> XmlAttributes::value(std::string_view space, std::string_view local) const
{
    for (const char **pair = m_pairs; *pair; pair += 2) {
        if (splitName(pair[0]).is(space, local))
            return std::string_view(pair[1]);
    }
    return std::nullopt;
}

struct XmlEvents::Parser
{
    XML_Parser parser = nullptr;
    ~Parser()
    {
        if (parser)
            XML_ParserFree(parser);
    }
};

XmlEvents::XmlEvents(XmlHandler &handler)
    : m_parser(std::make_unique<Parser>())
{
    XML_Parser parser = XML_ParserCreateNS("UTF-8", namespaceSeparator);
    m_parser->parser = parser;
    if (!parser)
        return;
    XML_SetUserData(parser, &handler);
    XML_SetElementHandler(
        parser,
        [](void *user, const XML_Char *name, const XML_Char **attributes) {
            static_cast<XmlHandler *>(user)->startElement(splitName(name), XmlAttributes(attributes));
        },
        [](void *user, const XML_Char *name) { static_cast<XmlHandler *>(user)->endElement(splitName(name)); });
    XML_SetCharacterDataHandler(parser, [](void *user, const XML_Char *text, int length) {
        static_cast<XmlHandler *>(user)->text(std::string_view(text, static_cast<std::size_t>(length)));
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
