// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/XmlScanner.h"

#include "core/XmlCharacters.h"
#include "core/XmlDeclaration.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarmelon::workbook {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// What each byte is to the loops below: most bytes of text and values need
// nothing but a step, and are looked up once.
enum ByteKind : std::uint8_t {
    NameStart = 1,      // an ASCII letter that may start a name
    NameCharacter = 2,  // an ASCII letter that may stand in a name
    TextNeedsCare = 4,  // in text: a reference, a line end, "]]>", a control, beyond ASCII
    ValueNeedsCare = 8, // in a value: the same, and white space and "<"
};

constexpr std::array<std::uint8_t, 256> byteKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        std::uint8_t kind = 0;
        if (isXmlNameStartAscii(byte))
            kind |= NameStart;
        if (isXmlNameCharacterAscii(byte))
            kind |= NameCharacter;
        const bool control = c < 0x20 && c != '\t' && c != '\n';
        if (control || c == '&' || c == ']' || c == '<' || c >= 0x80)
            kind |= TextNeedsCare;
        if (c < 0x20 || c == '&' || c == '<' || c >= 0x80)
            kind |= ValueNeedsCare;
        kinds[static_cast<std::size_t>(c)] = kind;
    }
    return kinds;
}();

bool hasKind(unsigned char c, ByteKind kind)
{
    return (byteKinds[c] & kind) != 0;
}

const unsigned char *bytesOf(const char *text)
{
    return reinterpret_cast<const unsigned char *>(text);
}

enum class Scan { Done, Partial, Bad };

// A name from `at`: its end in `at`.
Scan scanName(const char *&at, const char *end)
{
    bool first = true;
    while (at < end) {
        const unsigned char c = *bytesOf(at);
        if (c < 0x80) {
            if (!hasKind(c, first ? NameStart : NameCharacter))
                return first ? Scan::Bad : Scan::Done;
            ++at;
            // Names are mostly ASCII: the rest of an ASCII run in one go.
            while (at < end && hasKind(*bytesOf(at), NameCharacter))
                ++at;
        } else {
            char32_t code = 0;
            const int length = utf8CharacterBeyondAscii(bytesOf(at), static_cast<std::size_t>(end - at), code);
            if (length == cutShort)
                return Scan::Partial;
            if (length == 0)
                return Scan::Bad;
            if (!(first ? isXmlNameStartBeyondAscii(code) : isXmlNameCharacterBeyondAscii(code)))
                return first ? Scan::Bad : Scan::Done;
            at += length;
        }
        first = false;
    }
    return Scan::Partial; // the name may go on in the next piece
}

const char *skipSpaces(const char *at, const char *end)
{
    while (at < end && isXmlSpace(static_cast<unsigned char>(*at)))
        ++at;
    return at;
}

// The first `literal` at or after `from`, or null.
const char *find(const char *from, const char *end, std::string_view literal)
{
    const char *found = std::search(from, end, literal.begin(), literal.end());
    return found == end ? nullptr : found;
}

// Whether `text` starts with `literal`; Partial when it is a beginning of it.
Scan startsWith(const char *at, const char *end, std::string_view literal)
{
    const auto available = std::min(static_cast<std::size_t>(end - at), literal.size());
    if (std::string_view(at, available) != literal.substr(0, available))
        return Scan::Bad;
    return available == literal.size() ? Scan::Done : Scan::Partial;
}

// Markup opened by `open`, up to the first `close` after it: its content,
// once all of it is there and holds only characters XML allows.
Scan enclosedContent(const char *at, const char *end, std::string_view open, std::string_view close,
                     std::string_view &content)
{
    if (const Scan opened = startsWith(at, end, open); opened != Scan::Done)
        return opened;
    const char *contentStart = at + open.size();
    const char *closing = find(contentStart, end, close);
    if (!closing)
        return Scan::Partial;
    if (!areXmlCharacters(contentStart, closing))
        return Scan::Bad;
    content = std::string_view(contentStart, static_cast<std::size_t>(closing - contentStart));
    return Scan::Done;
}

// Where text that is cut off by the end of the bytes so far may stop, so that
// no reference, line end ("\r\n"), "]]>" or UTF-8 character is cut in two.
const char *safeTextEnd(const char *begin, const char *end)
{
    if (const void *ampersand = memrchr(begin, '&', static_cast<std::size_t>(end - begin))) {
        const char *reference = static_cast<const char *>(ampersand);
        if (!std::memchr(reference, ';', static_cast<std::size_t>(end - reference)))
            end = reference;
    }
    for (int back = 1; back <= 3 && end - back >= begin; ++back) {
        const unsigned char c = *bytesOf(end - back);
        if (c < 0x80)
            break;
        if (c >= 0xC0) {
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (length > back)
                end -= back;
            break;
        }
    }
    for (int back = 0; back < 2 && end > begin && (end[-1] == ']' || end[-1] == '\r'); ++back)
        --end;
    return end;
}

} // namespace

XmlScanner::XmlScanner() = default;
XmlScanner::~XmlScanner() = default;

std::span<char> XmlScanner::room(std::size_t size)
{
    if (m_capacity - m_end < size) {
        const std::size_t unread = m_end - m_read;
        if (m_read > 0 && unread + size <= m_capacity) {
            std::memmove(m_bytes.get(), m_bytes.get() + m_read, unread);
        } else {
            const std::size_t capacity = std::max(2 * m_capacity, unread + size);
            // Not value-initialised: the room is written before it is read.
            std::unique_ptr<char[]> bytes(new char[capacity]);
            if (unread > 0)
                std::memcpy(bytes.get(), m_bytes.get() + m_read, unread);
            m_bytes = std::move(bytes);
            m_capacity = capacity;
        }
        m_read = 0;
        m_end = unread;
    }
    return {m_bytes.get() + m_end, m_capacity - m_end};
}

void XmlScanner::filled(std::size_t count)
{
    m_end = std::min(m_end + count, m_capacity);
}

void XmlScanner::append(std::string_view piece)
{
    if (piece.empty())
        return;
    std::memcpy(room(piece.size()).data(), piece.data(), piece.size());
    filled(piece.size());
}

void XmlScanner::finish()
{
    m_final = true;
}

XmlScanner::Token XmlScanner::next()
{
    if (m_emptyElementOpen) {
        m_emptyElementOpen = false;
        if (m_openNameStarts.empty())
            m_place = Place::Epilog;
        return Token::EndTag; // the name of its start tag, still in view
    }
    for (;;) {
        if (m_malformed)
            return Token::Malformed;
        const std::size_t unread = m_end - m_read;
        if (!m_final && unread < m_wanted)
            return Token::NeedMore;
        if (unread == 0)
            return documentEnd();
        Step step = Step::Nothing;
        if (!m_pastByteOrderMark) {
            const Scan mark = startsWith(m_bytes.get() + m_read, m_bytes.get() + m_end, byteOrderMark);
            if (mark == Scan::Done)
                m_read += byteOrderMark.size();
            step = mark == Scan::Partial ? Step::Partial : Step::Nothing;
            m_pastByteOrderMark = mark != Scan::Partial;
        } else {
            step = m_bytes[m_read] == '<' ? scanMarkup() : scanText();
            // Past anything but a byte-order mark, an XML declaration is no
            // longer at the start.
            if (m_place == Place::Start && (step == Step::Nothing || step == Step::Token))
                m_place = Place::Prolog;
        }
        switch (step) {
        case Step::Token:
            m_wanted = 1;
            return m_token;
        case Step::Nothing:
            m_wanted = 1;
            break;
        case Step::Partial:
            if (m_final) {
                m_malformed = true;
                return Token::Malformed;
            }
            m_wanted = std::max(unread + 1, 2 * unread);
            return Token::NeedMore;
        case Step::Bad:
            m_malformed = true;
            return Token::Malformed;
        }
    }
}

XmlScanner::Token XmlScanner::documentEnd() const
{
    return m_place == Place::Epilog ? Token::End : Token::Malformed;
}

XmlScanner::Step XmlScanner::scanText()
{
    const char *begin = m_bytes.get() + m_read;
    const char *end = m_bytes.get() + m_end;
    const char *stop = static_cast<const char *>(std::memchr(begin, '<', static_cast<std::size_t>(end - begin)));
    if (!stop) {
        stop = m_final ? end : safeTextEnd(begin, end);
        if (stop == begin)
            return Step::Partial;
    }
    if (m_place != Place::Content) {
        // Around the root element only white space.
        for (const char *at = begin; at < stop; ++at) {
            if (!isXmlSpace(static_cast<unsigned char>(*at)))
                return Step::Bad;
        }
        m_read = static_cast<std::size_t>(stop - m_bytes.get());
        return Step::Nothing;
    }
    if (!takeText(begin, stop))
        return Step::Bad;
    m_read = static_cast<std::size_t>(stop - m_bytes.get());
    m_token = Token::Text;
    return Step::Token;
}

// Checks character data and takes it as text: "\r\n" and "\r" become "\n",
// references their characters. The bytes stay where they are unless one of
// those had to be rewritten.
bool XmlScanner::takeText(const char *begin, const char *end)
{
    m_decoded.clear();
    bool rewritten = false;
    const char *copied = begin;
    for (const char *at = begin; at < end;) {
        const unsigned char c = *bytesOf(at);
        if (!hasKind(c, TextNeedsCare)) {
            ++at;
            continue;
        }
        if (c >= 0x80) {
            const int length = lengthOfCharacterBeyondAscii(bytesOf(at), static_cast<std::size_t>(end - at));
            if (length == 0)
                return false;
            at += length;
            continue;
        }
        if (c == ']') {
            if (end - at >= 3 && at[1] == ']' && at[2] == '>')
                return false;
            ++at;
            continue;
        }
        if (c != '\r' && c != '&')
            return false; // a control character
        m_decoded.append(copied, at);
        rewritten = true;
        if (c == '\r') {
            m_decoded += '\n';
            at += at + 1 < end && at[1] == '\n' ? 2 : 1;
        } else {
            const std::size_t length = appendReference(m_decoded, at, end);
            if (length == 0)
                return false;
            at += length;
        }
        copied = at;
    }
    if (!rewritten) {
        m_text = std::string_view(begin, static_cast<std::size_t>(end - begin));
        return true;
    }
    m_decoded.append(copied, end);
    m_text = m_decoded;
    return true;
}

// Checks an attribute's value (between its quotes) and takes it with
// references resolved and each tab, line end or line feed made a space.
// m_decoded has room for the whole tag, so earlier values stay in place.
bool XmlScanner::takeAttributeValue(const char *begin, const char *end, std::string_view &value)
{
    const std::size_t start = m_decoded.size();
    bool rewritten = false;
    const char *copied = begin;
    for (const char *at = begin; at < end;) {
        const unsigned char c = *bytesOf(at);
        if (!hasKind(c, ValueNeedsCare)) {
            ++at;
            continue;
        }
        if (c >= 0x80) {
            const int length = lengthOfCharacterBeyondAscii(bytesOf(at), static_cast<std::size_t>(end - at));
            if (length == 0)
                return false;
            at += length;
            continue;
        }
        if (c == '<' || isForbiddenControl(c))
            return false;
        m_decoded.append(copied, at);
        rewritten = true;
        if (c == '&') {
            const std::size_t length = appendReference(m_decoded, at, end);
            if (length == 0)
                return false;
            at += length;
        } else {
            m_decoded += ' ';
            at += c == '\r' && at + 1 < end && at[1] == '\n' ? 2 : 1;
        }
        copied = at;
    }
    if (!rewritten) {
        value = std::string_view(begin, static_cast<std::size_t>(end - begin));
        return true;
    }
    m_decoded.append(copied, end);
    value = std::string_view(m_decoded).substr(start);
    return true;
}

XmlScanner::Step XmlScanner::scanMarkup()
{
    const char *at = m_bytes.get() + m_read;
    const char *end = m_bytes.get() + m_end;
    if (end - at < 2)
        return Step::Partial;
    switch (at[1]) {
    case '/':
        return scanEndTag();
    case '?':
        return scanProcessingInstruction();
    case '!':
        if (end - at < 3)
            return Step::Partial;
        if (at[2] == '-')
            return scanComment();
        if (at[2] == '[' && m_place == Place::Content)
            return scanCdataSection();
        return Step::Bad; // a document type declaration, or no markup at all
    default:
        return scanStartTag();
    }
}

XmlScanner::Step XmlScanner::scanStartTag()
{
    const char *at = m_bytes.get() + m_read + 1;
    const char *end = m_bytes.get() + m_end;
    const char *nameStart = at;
    if (const Scan name = scanName(at, end); name != Scan::Done)
        return name == Scan::Partial ? Step::Partial : Step::Bad;
    m_name = std::string_view(nameStart, static_cast<std::size_t>(at - nameStart));
    m_attributes.clear();
    m_decoded.clear();
    m_decoded.reserve(static_cast<std::size_t>(end - at));
    bool empty = false;
    for (;;) {
        if (at == end)
            return Step::Partial;
        if (*at == '>') {
            ++at;
            break;
        }
        if (*at == '/') {
            if (end - at < 2)
                return Step::Partial;
            if (at[1] != '>')
                return Step::Bad;
            at += 2;
            empty = true;
            break;
        }
        if (!isXmlSpace(static_cast<unsigned char>(*at)))
            return Step::Bad;
        at = skipSpaces(at, end);
        if (at == end)
            return Step::Partial;
        if (*at == '>' || *at == '/')
            continue;
        const char *attributeStart = at;
        if (const Scan name = scanName(at, end); name != Scan::Done)
            return name == Scan::Partial ? Step::Partial : Step::Bad;
        const std::string_view attributeName(attributeStart, static_cast<std::size_t>(at - attributeStart));
        at = skipSpaces(at, end);
        if (at == end)
            return Step::Partial;
        if (*at != '=')
            return Step::Bad;
        at = skipSpaces(at + 1, end);
        if (at == end)
            return Step::Partial;
        if (*at != '"' && *at != '\'')
            return Step::Bad;
        const char *valueStart = at + 1;
        const char *close = static_cast<const char *>(
            std::memchr(valueStart, *at, static_cast<std::size_t>(end - valueStart)));
        if (!close)
            return Step::Partial;
        std::string_view value;
        if (!takeAttributeValue(valueStart, close, value))
            return Step::Bad;
        m_attributes.push_back({attributeName, value});
        at = close + 1;
    }
    if (m_place == Place::Epilog || hasRepeatedAttribute())
        return Step::Bad;
    m_place = Place::Content;
    if (empty) {
        m_emptyElementOpen = true;
    } else {
        m_openNameStarts.push_back(m_openNames.size());
        m_openNames += m_name;
    }
    m_read = static_cast<std::size_t>(at - m_bytes.get());
    m_token = Token::StartTag;
    return Step::Token;
}

bool XmlScanner::hasRepeatedAttribute() const
{
    const std::size_t count = m_attributes.size();
    if (count <= 16) {
        for (std::size_t i = 1; i < count; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (m_attributes[i].name == m_attributes[j].name)
                    return true;
            }
        }
        return false;
    }
    std::vector<std::string_view> names;
    names.reserve(count);
    for (const XmlAttribute &attribute : m_attributes)
        names.push_back(attribute.name);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

XmlScanner::Step XmlScanner::scanEndTag()
{
    const char *at = m_bytes.get() + m_read + 2;
    const char *end = m_bytes.get() + m_end;
    if (m_openNameStarts.empty())
        return Step::Bad;
    const std::size_t openStart = m_openNameStarts.back();
    const std::string_view open = std::string_view(m_openNames).substr(openStart);
    // The open element's name was checked when it started: an end tag that
    // repeats it, then white space or ">", is its end; anything else is
    // another name or none.
    const std::string_view written(at, std::min(open.size(), static_cast<std::size_t>(end - at)));
    if (written != open.substr(0, written.size()))
        return Step::Bad;
    if (written.size() < open.size())
        return Step::Partial;
    at = skipSpaces(at + open.size(), end);
    if (at == end)
        return Step::Partial;
    if (*at != '>')
        return Step::Bad;
    m_name = std::string_view(m_bytes.get() + m_read + 2, open.size());
    m_openNames.resize(openStart);
    m_openNameStarts.pop_back();
    if (m_openNameStarts.empty())
        m_place = Place::Epilog;
    m_read = static_cast<std::size_t>(at + 1 - m_bytes.get());
    m_token = Token::EndTag;
    return Step::Token;
}

// A processing instruction is passed over; an XML declaration is one at the
// very start, named "xml", and a target "xml" in other letter cases is
// reserved.
XmlScanner::Step XmlScanner::scanProcessingInstruction()
{
    const char *at = m_bytes.get() + m_read + 2;
    const char *end = m_bytes.get() + m_end;
    const char *targetStart = at;
    if (const Scan name = scanName(at, end); name != Scan::Done)
        return name == Scan::Partial ? Step::Partial : Step::Bad;
    const std::string_view target(targetStart, static_cast<std::size_t>(at - targetStart));
    if (at == end)
        return Step::Partial;
    const char *contentStart = at;
    const char *close = nullptr;
    if (*at == '?') {
        close = at;
    } else if (isXmlSpace(static_cast<unsigned char>(*at))) {
        close = find(at, end, "?>");
    } else {
        return Step::Bad;
    }
    if (!close || end - close < 2)
        return Step::Partial;
    if (close[1] != '>' || !areXmlCharacters(contentStart, close))
        return Step::Bad;
    const std::string_view content(contentStart, static_cast<std::size_t>(close - contentStart));
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l') {
        if (target != "xml" || m_place != Place::Start || !isXmlDeclaration(content))
            return Step::Bad;
    }
    m_read = static_cast<std::size_t>(close + 2 - m_bytes.get());
    return Step::Nothing;
}

// A comment is passed over; "--" may stand only at its end.
XmlScanner::Step XmlScanner::scanComment()
{
    const char *end = m_bytes.get() + m_end;
    std::string_view content;
    if (const Scan comment = enclosedContent(m_bytes.get() + m_read, end, "<!--", "--", content); comment != Scan::Done)
        return comment == Scan::Partial ? Step::Partial : Step::Bad;
    const char *after = content.data() + content.size() + 2;
    if (after == end)
        return Step::Partial;
    if (*after != '>')
        return Step::Bad;
    m_read = static_cast<std::size_t>(after + 1 - m_bytes.get());
    return Step::Nothing;
}

// A CDATA section is text taken as written, but for its line ends.
XmlScanner::Step XmlScanner::scanCdataSection()
{
    const char *end = m_bytes.get() + m_end;
    std::string_view content;
    if (const Scan section = enclosedContent(m_bytes.get() + m_read, end, "<![CDATA[", "]]>", content);
        section != Scan::Done)
        return section == Scan::Partial ? Step::Partial : Step::Bad;
    m_read = static_cast<std::size_t>(content.data() + content.size() + 3 - m_bytes.get());
    m_text = content;
    if (content.find('\r') != std::string_view::npos) {
        m_decoded.clear();
        for (std::size_t at = 0; at < content.size(); ++at) {
            if (content[at] != '\r') {
                m_decoded += content[at];
                continue;
            }
            m_decoded += '\n';
            if (at + 1 < content.size() && content[at + 1] == '\n')
                ++at;
        }
        m_text = m_decoded;
    }
    if (m_text.empty())
        return Step::Nothing;
    m_token = Token::Text;
    return Step::Token;
}

} // namespace tarmelon::workbook
