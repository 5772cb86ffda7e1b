// SPDX-License-Identifier: GPL-3.0-or-later
// Our XML scanner against expat on any bytes: both refuse the document, or
// both read it with the same elements, attributes in order, and text. The
// first byte chooses the size of the pieces our scanner is fed (0: all at
// once), so that every kind of token is met cut in two; expat reads the rest
// whole. expat is told to refuse a document type declaration, as ours does.
#include "core/XmlScanner.h"

#include <expat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Events written one after another, each started by a control character
// that well-formed XML cannot hold, so that two lists compare as strings.
// Text comes in pieces of any size, so adjacent pieces are joined first.
class EventList
{
public:
    void start(std::string_view name)
    {
        flushText();
        m_events += '\x01';
        m_events += name;
    }
    void attribute(std::string_view name, std::string_view value)
    {
        m_events += '\x02';
        m_events += name;
        m_events += '\x03';
        m_events += value;
    }
    void end(std::string_view name)
    {
        flushText();
        m_events += '\x04';
        m_events += name;
    }
    void text(std::string_view text) { m_text += text; }
    const std::string &events()
    {
        flushText();
        return m_events;
    }

private:
    void flushText()
    {
        if (m_text.empty())
            return;
        m_events += '\x05';
        m_events += m_text;
        m_text.clear();
    }
    std::string m_events;
    std::string m_text;
};

struct Reading
{
    bool wellFormed = false;
    EventList events;
};

void readWithScanner(std::string_view document, std::size_t pieceSize, Reading &reading)
{
    tarmelon::workbook::XmlScanner scanner;
    using Token = tarmelon::workbook::XmlScanner::Token;
    for (;;) {
        switch (scanner.next()) {
        case Token::StartTag:
            reading.events.start(scanner.name());
            for (const tarmelon::workbook::XmlAttribute &attribute : scanner.attributes())
                reading.events.attribute(attribute.name, attribute.value);
            break;
        case Token::EndTag:
            reading.events.end(scanner.name());
            break;
        case Token::Text:
            reading.events.text(scanner.text());
            break;
        case Token::NeedMore:
            if (document.empty()) {
                scanner.finish();
            } else {
                const std::size_t size = pieceSize == 0 ? document.size() : std::min(pieceSize, document.size());
                scanner.append(document.substr(0, size));
                document.remove_prefix(size);
            }
            break;
        case Token::End:
            reading.wellFormed = true;
            return;
        case Token::Malformed:
            return;
        }
    }
}

struct ExpatReading
{
    XML_Parser parser;
    Reading *reading;
};

void readWithExpat(std::string_view document, Reading &reading)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser)
        std::abort();
    ExpatReading user{parser, &reading};
    XML_SetUserData(parser, &user);
    XML_SetElementHandler(
        parser,
        [](void *data, const XML_Char *name, const XML_Char **attributes) {
            EventList &events = static_cast<ExpatReading *>(data)->reading->events;
            events.start(name);
            for (const XML_Char **pair = attributes; *pair; pair += 2)
                events.attribute(pair[0], pair[1]);
        },
        [](void *data, const XML_Char *name) { static_cast<ExpatReading *>(data)->reading->events.end(name); });
    XML_SetCharacterDataHandler(parser, [](void *data, const XML_Char *text, int length) {
        EventList &events = static_cast<ExpatReading *>(data)->reading->events;
        events.text(std::string_view(text, static_cast<std::size_t>(length)));
    });
    XML_SetStartDoctypeDeclHandler(parser, [](void *data, const XML_Char *, const XML_Char *, const XML_Char *, int) {
        XML_StopParser(static_cast<ExpatReading *>(data)->parser, XML_FALSE);
    });
    reading.wellFormed = XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE)
                         == XML_STATUS_OK;
    XML_ParserFree(parser);
}

[[noreturn]] void fail(const char *what, Reading &ours, Reading &expat)
{
    std::fprintf(stderr, "%s\nours (%s):  %s\nexpat (%s): %s\n", what, ours.wellFormed ? "read" : "refused",
                 ours.events.events().c_str(), expat.wellFormed ? "read" : "refused", expat.events.events().c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const std::size_t pieceSize = data[0];
    const std::string_view document(reinterpret_cast<const char *>(data) + 1, size - 1);
    Reading ours;
    Reading expat;
    readWithScanner(document, pieceSize, ours);
    readWithExpat(document, expat);
    if (ours.wellFormed != expat.wellFormed)
        fail("one refuses what the other reads", ours, expat);
    if (ours.wellFormed && ours.events.events() != expat.events.events())
        fail("the two read different events", ours, expat);
    return 0;
}
