// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarmelon::workbook {

// An attribute as written: its qualified name ("table:name", "r") and its
// value with references resolved and white space made spaces.
struct XmlAttribute
{
    std::string_view name;
    std::string_view value;
};

// Reads an XML document that arrives in pieces, one token at a time: each
// start tag with its attributes, each end tag (an empty element gives both),
// and the text between them, in pieces of any size, with references resolved
// and line ends made "\n". The document is UTF-8 whatever it declares, and must
// be well-formed as XML 1.0 asks and as expat judges it: its characters,
// names, references, tags, comments, processing instructions and CDATA
// sections, one root element, nothing but space around it. A document type
// declaration is refused: no workbook has one, and entities declared in one
// are how a small file swells into gigabytes. Names keep their prefixes; the
// caller resolves namespaces.
//
//     XmlScanner scanner;
//     scanner.append(piece);        // or fill room(…) and say filled(…)
//     for (XmlScanner::Token token; (token = scanner.next()) != XmlScanner::Token::NeedMore;) { … }
//     scanner.finish();             // after the last piece
class XmlScanner
{
public:
    enum class Token {
        StartTag, // name() and attributes()
        EndTag,   // name()
        Text,     // text()
        NeedMore, // the next token is not all there: append, or finish
        End,      // the whole document was read
        Malformed // from here on
    };

    XmlScanner();
    ~XmlScanner();
    XmlScanner(const XmlScanner &) = delete;
    XmlScanner &operator=(const XmlScanner &) = delete;

    // Room for at least `size` more bytes of the document, for a reader to
    // write into and then say how many it wrote; the views of the last token
    // are gone after it.
    std::span<char> room(std::size_t size);
    void filled(std::size_t count);
    void append(std::string_view piece);
    // The document has no more bytes.
    void finish();

    Token next();

    // What the last token holds, valid until the next call of next() or room().
    std::string_view name() const { return m_name; }
    std::span<const XmlAttribute> attributes() const { return m_attributes; }
    std::string_view text() const { return m_text; }

private:
    enum class Place { Start, Prolog, Content, Epilog };
    enum class Step { Token, Nothing, Partial, Bad };

    Step scanText();
    Step scanMarkup();
    Step scanStartTag();
    Step scanEndTag();
    Step scanProcessingInstruction();
    Step scanComment();
    Step scanCdataSection();
    bool takeText(const char *begin, const char *end);
    bool takeAttributeValue(const char *begin, const char *end, std::string_view &value);
    bool hasRepeatedAttribute() const;
    Token documentEnd() const;

    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_read = 0; // what the tokens so far took
    std::size_t m_end = 0;  // what was filled
    // How many unread bytes the next attempt needs: a token cut short waits
    // until twice as much is there, so that a huge one is scanned a few times,
    // not once for every piece.
    std::size_t m_wanted = 1;
    bool m_final = false;
    bool m_malformed = false;

    Place m_place = Place::Start;
    bool m_pastByteOrderMark = false;
    // The names of the open elements, one after another, to match end tags.
    std::string m_openNames;
    std::vector<std::size_t> m_openNameStarts;
    bool m_emptyElementOpen = false;

    Token m_token = Token::NeedMore;
    std::string_view m_name;
    std::vector<XmlAttribute> m_attributes;
    std::string_view m_text;
    // Text and values whose references or line ends had to be rewritten.
    std::string m_decoded;
};

} // namespace tarmelon::workbook
