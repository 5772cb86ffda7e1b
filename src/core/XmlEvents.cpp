// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XmlEvents.h"

#include <array>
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

QualifiedName splitQualified(std::string_view name)
{
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos)
        return {{}, name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

// "xmlns" or "xmlns:p": the prefix it declares ("" for the default), or none.
std::optional<std::string_view> declaredPrefix(std::string_view attribute)
{
    if (!attribute.starts_with("xmlns"))
        return std::nullopt;
    if (attribute.size() == 5)
        return std::string_view();
    if (attribute[5] == ':')
        return attribute.substr(6);
    return std::nullopt;
}

} // namespace

// The namespace declarations in scope. A document declares its prefixes once,
// at its root (LibreOffice some forty), and names a few of them in every
// element and attribute: the last ones resolved are kept at hand.
class XmlEvents::Namespaces
{
public:
    std::string_view resolve(std::string_view prefix)
    {
        for (const Resolved &resolved : m_recent) {
            if (resolved.known && resolved.prefix == prefix)
                return resolved.space;
        }
        const std::string_view space = lookUp(prefix);
        m_recent[m_nextRecent] = {true, std::string(prefix), space};
        m_nextRecent = (m_nextRecent + 1) % m_recent.size();
        return space;
    }

    void enter(std::span<const XmlAttribute> attributes)
    {
        ++m_depth;
        for (const XmlAttribute &attribute : attributes) {
            if (const auto prefix = declaredPrefix(attribute.name)) {
                m_declarations.push_back({std::string(*prefix), std::string(attribute.value), m_depth});
                forgetRecent();
            }
        }
    }

    void leave()
    {
        while (!m_declarations.empty() && m_declarations.back().depth == m_depth) {
            m_declarations.pop_back();
            forgetRecent();
        }
        --m_depth;
    }

private:
    std::string_view lookUp(std::string_view prefix) const
    {
        if (prefix == "xml")
            return xmlSpace;
        for (auto declaration = m_declarations.rbegin(); declaration != m_declarations.rend(); ++declaration) {
            if (declaration->prefix == prefix)
                return declaration->space;
        }
        return {};
    }

    void forgetRecent()
    {
        for (Resolved &resolved : m_recent)
            resolved.known = false;
    }

    struct Declaration
    {
        std::string prefix;
        std::string space;
        int depth;
    };
    // Any change to them forgets the resolutions kept, which point into them.
    std::vector<Declaration> m_declarations;
    int m_depth = 0;

    struct Resolved
    {
        bool known = false;
        std::string prefix;
        std::string_view space;
    };
    std::array<Resolved, 4> m_recent;
    std::size_t m_nextRecent = 0;
};

XmlEvents::XmlEvents(XmlHandler &handler)
    : m_handler(handler)
    , m_namespaces(std::make_unique<Namespaces>())
{
}

XmlEvents::~XmlEvents() = default;

std::span<char> XmlEvents::room()
{
    // Pieces that stay in the processor's cache while they are unpacked and
    // read, and large enough that few tokens are cut in two.
    constexpr std::size_t pieceSize = 128 * 1024;
    return m_scanner.room(pieceSize).first(pieceSize);
}

bool XmlEvents::filled(std::size_t count)
{
    m_scanner.filled(count);
    return tellHandler();
}

bool XmlEvents::finish()
{
    m_scanner.finish();
    return tellHandler();
}

bool XmlEvents::tellHandler()
{
    const auto nameOf = [this](std::string_view qualified) {
        const QualifiedName name = splitQualified(qualified);
        return XmlName{m_namespaces->resolve(name.prefix), name.local};
    };
    for (;;) {
        switch (m_scanner.next()) {
        case XmlScanner::Token::StartTag:
            m_namespaces->enter(m_scanner.attributes());
            // Each attribute's namespace resolved once, however often the
            // handler asks for one.
            m_attributes.clear();
            for (const XmlAttribute &attribute : m_scanner.attributes()) {
                const QualifiedName name = splitQualified(attribute.name);
                if (name.prefix == "xmlns")
                    continue;
                const std::string_view space = name.prefix.empty() ? std::string_view()
                                                                   : m_namespaces->resolve(name.prefix);
                m_attributes.push_back({{space, name.local}, attribute.value});
            }
            m_handler.startElement(nameOf(m_scanner.name()), XmlAttributes(m_attributes));
            break;
        case XmlScanner::Token::EndTag:
            m_handler.endElement(nameOf(m_scanner.name()));
            m_namespaces->leave();
            break;
        case XmlScanner::Token::Text:
            m_handler.text(m_scanner.text());
            break;
        case XmlScanner::Token::NeedMore:
        case XmlScanner::Token::End:
            return true;
        case XmlScanner::Token::Malformed:
            return false;
        }
    }
}

} // namespace tarmelon::workbook
