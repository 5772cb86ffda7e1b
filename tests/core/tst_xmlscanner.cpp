// SPDX-License-Identifier: GPL-3.0-or-later
// The XML scanner of workbooks' parts: the tokens of small documents, however
// the bytes are cut into pieces, and the documents it must refuse, as expat
// refuses them.
#include "core/XmlScanner.h"

#include <QTest>

#include <expat.h>

using namespace Qt::StringLiterals;
using tarmelon::workbook::XmlAttribute;
using tarmelon::workbook::XmlScanner;

namespace {

// What tokensOf returns for any refused document, in place of the tokens.
constexpr auto malformed = "malformed";

// The document's tokens as "<a x=[1]>{text}</a>", text pieces joined; or
// "malformed". The bytes are appended in the pieces given, then finished.
QString tokensOf(const QList<QByteArray> &pieces)
{
    XmlScanner scanner;
    qsizetype nextPiece = 0;
    QString tokens;
    QString text;
    // Text may come as several Text tokens, for instance when pieces cut it; joining them makes
    // the output the same however the bytes were cut.
    const auto flushText = [&] {
        if (!text.isEmpty())
            tokens += u'{' + text + u'}';
        text.clear();
    };
    const auto utf16 = [](std::string_view bytes) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    };
    for (;;) {
        switch (scanner.next()) {
        case XmlScanner::Token::StartTag:
            flushText();
            // An empty-element tag such as <b/> gives a start and an end token, so it reads as
            // <b></b>.
            tokens += u'<' + utf16(scanner.name());
            for (const XmlAttribute &attribute : scanner.attributes())
                tokens += u' ' + utf16(attribute.name) + u"=["_s + utf16(attribute.value) + u']';
            tokens += u'>';
            break;
        case XmlScanner::Token::EndTag:
            flushText();
            tokens += u"</"_s + utf16(scanner.name()) + u'>';
            break;
        case XmlScanner::Token::Text:
            text += utf16(scanner.text());
            break;
        case XmlScanner::Token::NeedMore:
            // Once every piece is appended, finish() marks the end of input; the next call then
            // gives End or Malformed.
            if (nextPiece == pieces.size()) {
                scanner.finish();
            } else {
                const QByteArray &piece = pieces.at(nextPiece++);
                // The pieces outlive the scanner, so the bytes a view points to stay in place for
                // the whole scan.
                scanner.append(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
            }
            break;
        case XmlScanner::Token::End:
            flushText();
            return tokens;
        case XmlScanner::Token::Malformed:
            // Tokens gathered so far are dropped, so every refused document gives the same string.
            return QString::fromLatin1(malformed);
        }
    }
}

// One byte per piece, so every UTF-8 letter, reference and line end is split across appends.
QList<QByteArray> bytesOneByOne(const QByteArray &document)
{
    QList<QByteArray> pieces;
    for (const char byte : document)
        pieces.append(QByteArray(1, byte));
    return pieces;
}

// Whether expat reads the document as the workbook reader would have it: a
// document type declaration refused.
bool expatReads(const QByteArray &document)
{
    // Parsing as UTF-8 overrides the encoding a document declares, which matches reading every
    // document as UTF-8.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    // The parser is its own user data, so the handler can stop it.
    XML_SetUserData(parser, parser);
    // Stopping with XML_FALSE cannot be resumed, so a document type declaration makes XML_Parse
    // fail.
    XML_SetStartDoctypeDeclHandler(parser, [](void *self, const XML_Char *, const XML_Char *, const XML_Char *, int) {
        XML_StopParser(static_cast<XML_Parser>(self), XML_FALSE);
    });
    // All bytes at once, marked final, so a document cut short fails too.
    const bool read = XML_Parse(parser, document.constData(), static_cast<int>(document.size()), XML_TRUE)
                      == XML_STATUS_OK;
    XML_ParserFree(parser);
    return read;
}

} // namespace

class TestXmlScanner : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void longTokensInSmallPieces();
    void nameCharactersAsExpat();
};

void TestXmlScanner::tokens_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("tokens");

    // White space may surround = and follow an end tag's name, and attributes keep the order they
    // were written in.
    QTest::newRow("elements, attributes in order, text")
        << "<a x=\"1\" y='2'>t<b/>u<c\n z = \"3\" ></c\t></a>"_ba << u"<a x=[1] y=[2]>{t}<b></b>{u}<c z=[3]></c></a>"_s;
    // Leading zeros are allowed in a character reference, so &#0000065; is A.
    QTest::newRow("references in text and values")
        << "<a v=\"&lt;&#65;&#x42;\">&amp;&quot;&apos;&gt;&#1025;&#x1F600;&#0000065;</a>"_ba
        << u"<a v=[<AB]>{&\"'>Ё😀A}</a>"_s;
    // "\r\n" and a lone "\r" each become "\n". The referenced CR stays, and the final "\r" becomes
    // "\n", which gives "4\r\n".
    QTest::newRow("line ends in text become line feeds, a referenced one stays")
        << "<a>1\r\n2\r3\n4&#13;\r</a>"_ba << u"<a>{1\n2\n3\n4\r\n}</a>"_s;
    // Tab, line feed and a CR LF pair each become one space. "\n\r" is two line ends, so two
    // spaces.
    QTest::newRow("white space in values becomes spaces, a referenced one stays")
        << "<a v=\"1\t2\r\n3\n\r4&#10;\"/>"_ba << u"<a v=[1 2 3  4\n]></a>"_s;
    // Inside CDATA, &amp; stays as written and "]]" alone does not end the section. The empty
    // section adds nothing, so all of the text joins into one piece.
    QTest::newRow("a CDATA section as written, but for its line ends")
        << "<a>x<![CDATA[<&amp;>]]\r\n]]>y<![CDATA[]]></a>"_ba << u"<a>{x<&amp;>]]\ny}</a>"_s;
    // The byte-order mark, the declaration, comments and instructions are skipped before, inside
    // and after the root element, as is white space after it.
    QTest::newRow("a byte-order mark, the declaration, comments, instructions passed over")
        << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<!--c--><?pi x?>"
           "<a><!-- - --><?pi?><?xml-stylesheet x?>x<!---->y</a>\n<!--->--><?pi?> "_ba
        << u"<a>{xy}</a>"_s;
    // The declared encoding is ignored, and the bytes are read as UTF-8.
    QTest::newRow("the declaration in any encoding's name, read as UTF-8")
        << "<?xml version='1.0' encoding='windows-1251'?><a>\xD0\x81</a>"_ba << u"<a>{Ё}</a>"_s;
    QTest::newRow("names beyond ASCII and with colons")
        << "<x:\xD1\x84 a\xC2\xB7:b=\"1\"/>"_ba << u"<x:ф a·:b=[1]></x:ф>"_s;
    // U+0080 and a "]]" not followed by > are allowed in text.
    QTest::newRow("text beyond ASCII, a letter beyond the Basic Multilingual Plane")
        << "<a>\xD0\x81\xE2\x80\x94\xF0\x9F\x98\x80\xC2\x80]]</a>"_ba << u"<a>{Ё—😀\u0080]]}</a>"_s;

    const QString refused = QString::fromLatin1(malformed);
    QTest::newRow("empty") << QByteArray() << refused;
    // A document needs a root element.
    QTest::newRow("only a declaration") << "<?xml version=\"1.0\"?>"_ba << refused;
    QTest::newRow("not closed") << "<a><b></b>"_ba << refused;
    QTest::newRow("cut short in a tag") << "<a><b x=\"1\""_ba << refused;
    QTest::newRow("cut short in a reference") << "<a>&am"_ba << refused;
    QTest::newRow("the end tag of another element") << "<a><b></a></b>"_ba << refused;
    QTest::newRow("a second root element") << "<a/><b/>"_ba << refused;
    QTest::newRow("text after the root element") << "<a/>x"_ba << refused;
    QTest::newRow("text before the root element") << "x<a/>"_ba << refused;
    QTest::newRow("a CDATA section outside the root element") << "<a/><![CDATA[x]]>"_ba << refused;
    // Refused even with an internal subset, so &e; is never expanded.
    QTest::newRow("a document type declaration") << "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"_ba << refused;
    // Only the predefined entities are known.
    QTest::newRow("an entity no declaration made") << "<a>&nbsp;</a>"_ba << refused;
    QTest::newRow("a reference to a forbidden control") << "<a>&#1;</a>"_ba << refused;
    QTest::newRow("a reference to U+FFFE in a value") << "<a v=\"&#xFFFE;\"/>"_ba << refused;
    QTest::newRow("a hexadecimal reference with a capital X") << "<a>&#X41;</a>"_ba << refused;
    QTest::newRow("a reference beyond U+10FFFF") << "<a>&#x110000;</a>"_ba << refused;
    QTest::newRow("a forbidden control") << "<a>\x01</a>"_ba << refused;
    // Overlong forms and surrogates are not valid UTF-8, so they are refused.
    QTest::newRow("an overlong UTF-8 form") << "<a>\xC0\x80</a>"_ba << refused;
    QTest::newRow("a surrogate in UTF-8") << "<a>\xED\xA0\x80</a>"_ba << refused;
    QTest::newRow("U+FFFF in a comment") << "<a><!--\xEF\xBF\xBF--></a>"_ba << refused;
    QTest::newRow("a cut UTF-8 letter in a value") << "<a v=\"\xD0\"/>"_ba << refused;
    QTest::newRow("]]> in text") << "<a>x]]>y</a>"_ba << refused;
    QTest::newRow("< in a value") << "<a v=\"<\"/>"_ba << refused;
    QTest::newRow("a value without quotes") << "<a v=1/>"_ba << refused;
    QTest::newRow("attributes not apart") << "<a v=\"1\"w=\"2\"/>"_ba << refused;
    QTest::newRow("an attribute repeated") << "<a v=\"1\" w=\"2\" v=\"3\"/>"_ba << refused;
    // Forty distinct attributes must all be kept, and a repeat found among them must still be
    // refused.
    QByteArray many = "<a"_ba;
    QString manyRead = u"<a"_s;
    for (int attribute = 0; attribute < 40; ++attribute) {
        many += " a" + QByteArray::number(attribute) + "=\"\"";
        manyRead += u" a"_s + QString::number(attribute) + u"=[]"_s;
    }
    QTest::newRow("many attributes, none repeated") << many + "/>" << manyRead + u"></a>"_s;
    QTest::newRow("an attribute repeated among many") << many + " a17=\"\"/>" << refused;
    // "--" may not appear inside a comment's text.
    QTest::newRow("two hyphens inside a comment") << "<a><!-- -- --></a>"_ba << refused;
    // The declaration must come first, with only a byte-order mark before it.
    QTest::newRow("the declaration after white space") << " <?xml version=\"1.0\"?><a/>"_ba << refused;
    QTest::newRow("the declaration without a version") << "<?xml encoding=\"UTF-8\"?><a/>"_ba << refused;
    // The declaration's pseudo-attributes must come in their fixed order: version, encoding,
    // standalone.
    QTest::newRow("the declaration, standalone before encoding")
        << "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>"_ba << refused;
    // A processing instruction's target may not be XML in any case.
    QTest::newRow("the declaration's target in capitals") << "<a><?XML x?></a>"_ba << refused;
    QTest::newRow("a name that starts with a digit") << "<1a/>"_ba << refused;
    QTest::newRow("a name that starts with a letter that may only follow") << "<\xC2\xB7/>"_ba << refused;
    QTest::newRow("a name with a letter beyond the Basic Multilingual Plane") << "<a\xF0\x9F\x98\x80/>"_ba << refused;
    QTest::newRow("white space before the name") << "< a/>"_ba << refused;
}

void TestXmlScanner::tokens()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, tokens);

    QCOMPARE(tokensOf({document}), tokens);
    // expat must accept exactly the documents the scanner reads.
    QCOMPARE(expatReads(document), tokens != QString::fromLatin1(malformed));
    QCOMPARE(tokensOf(bytesOneByOne(document)), tokens);
    // Every way of cutting the document in two must give the same tokens.
    for (qsizetype cut = 1; cut < document.size(); ++cut)
        QCOMPARE(tokensOf({document.left(cut), document.mid(cut)}), tokens);
}

// A value or a text far longer than the pieces it comes in: whole, however
// many pieces it took.
void TestXmlScanner::longTokensInSmallPieces()
{
    // Each repeat is 12 bytes: a two-byte letter, a reference, CR LF, "]]" and x. Pieces of 1000
    // bytes are not a multiple of 12, so the cuts fall inside letters, references and line ends.
    const QByteArray longText = QByteArray("\xD0\x81&amp;\r\n]]x").repeated(100'000);
    const QByteArray document = "<a v=\"" + longText + "\">" + longText + "</a>";
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < document.size(); at += 1000)
        pieces.append(document.mid(at, 1000));
    // In the value, CR LF becomes one space.
    const QString value = QString::fromUtf8(QByteArray("\xD0\x81& ]]x").repeated(100'000));
    // In the text, CR LF becomes one line feed.
    const QString text = QString::fromUtf8(QByteArray("\xD0\x81&\n]]x").repeated(100'000));
    QCOMPARE(tokensOf(pieces), u"<a v=["_s + value + u"]>{"_s + text + u"}</a>"_s);
}

// Every letter of the Basic Multilingual Plane beyond ASCII, at a name's start
// and inside one: a name for us exactly when it is one for expat.
void TestXmlScanner::nameCharactersAsExpat()
{
    for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
        // Surrogates have no UTF-8 form of their own and are skipped.
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const QByteArray letter = QString::fromUcs4(&code, 1).toUtf8();
        // The same letter is tried at a name's start and after "a", since a letter may be allowed
        // only inside a name.
        for (const QByteArray &document : {"<" + letter + "/>", "<a" + letter + "/>"}) {
            const bool ours = tokensOf({document}) != QString::fromLatin1(malformed);
            // The message names the code point and the side that took it as a name.
            if (ours != expatReads(document))
                QFAIL(qPrintable(u"U+%1 in %2: a name only to %3"_s.arg(static_cast<uint>(code), 4, 16, QChar(u'0'))
                                     .arg(QString::fromUtf8(document), ours ? u"us"_s : u"expat"_s)));
        }
    }
}

QTEST_APPLESS_MAIN(TestXmlScanner)
#include "tst_xmlscanner.moc"
