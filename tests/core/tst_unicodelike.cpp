// SPDX-License-Identifier: GPL-3.0-or-later
// Our LIKE: the engine's matching, with the case of every alphabet folded and ё
// taken for е.
#include "core/Database.h"
#include "core/SqlLiteral.h"
#include "core/UnicodeLike.h"

#include <QElapsedTimer>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The first column of every row, "NULL" for NULL.
int collect(void *rows, int, char **values, char **)
{
    // A NULL in the first column is stored as the text "NULL", so a NULL result can be compared
    // like any other value.
    static_cast<QByteArrayList *>(rows)->append(values[0] != nullptr ? QByteArray(values[0]) : QByteArray("NULL"));
    return 0;
}

// An in-memory database for one test. The matching tests compare a connection with
// registerUnicodeLike applied against one left with the engine's own LIKE.
struct Connection
{
    explicit Connection(bool ours)
    {
        QVERIFY(db.open(u":memory:"_s).ok());
        if (ours)
            QCOMPARE(tarmelon::registerUnicodeLike(db), SQLITE_OK);
    }

    // Runs any statements and gathers the first column of each row they return. The error is
    // replaced on every call, so a check of it covers only the last call.
    QByteArrayList column(const QByteArray &query)
    {
        QByteArrayList rows;
        const tarmelon::Database::Result result = db.exec(query, &collect, &rows);
        error = result.errorText;
        return rows;
    }

    tarmelon::Database db;
    QString error;
};

// The statement's own form: a value LIKE a pattern, both as literals.
QByteArray likeQuery(const QByteArray &value, const QByteArray &pattern)
{
    // The pieces are joined unquoted, so value and pattern must already be SQL expressions:
    // literals from sqlLiteral, NULL, or a cast.
    return "select " + value + " like " + pattern + ";";
}

} // namespace

class UnicodeLikeTest : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void sameAsTheEngineWhereCaseDoesNotMatter();
    void thePatternLengthLimit_data();
    void thePatternLengthLimit();
    void escapeStaysTheEngines();
    void manyRunsAgainstALongValueStayFast();
};

void UnicodeLikeTest::matching_data()
{
    QTest::addColumn<QByteArray>("value"); // SQL expressions
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("result"); // "1", "0" or "NULL"

    // Quoting goes through sqlLiteral, so a value such as O'Brien reaches SQL intact.
    const auto text = [](const QString &s) { return tarmelon::sqlLiteral(s); };
    const auto row = [&](const char *name, const QString &value, const QString &pattern, const char *result) {
        QTest::newRow(name) << text(value) << text(pattern) << QByteArray(result);
    };
    row("Cyrillic", u"Москва"_s, u"%москва%"_s, "1");
    row("Cyrillic the other way", u"москва"_s, u"МОСК%"_s, "1");
    row("Ё", u"ЁЛКА"_s, u"ёлка"_s, "1");
    // ё counts as е, in either case, in the pattern and in the value alike.
    row("е finds ё", u"Орёл"_s, u"орел"_s, "1");
    row("е finds ё inside", u"Королёв"_s, u"%королев%"_s, "1");
    row("ё finds е", u"Елка"_s, u"ёлка"_s, "1");
    row("Ё finds е", u"елка"_s, u"Ёлка"_s, "1");
    row("е finds Ё", u"ЁЛКА"_s, u"елка"_s, "1");
    row("Е finds ё", u"ёлка"_s, u"ЕЛКА"_s, "1");
    row("ё finds ё", u"Жёлтые"_s, u"%жёлт%"_s, "1");
    row("ё is still one letter", u"ёж"_s, u"__"_s, "1");
    row("ё is not э", u"Эра"_s, u"ёра"_s, "0");
    row("ё is not и", u"Орил"_s, u"орёл"_s, "0");
    row("Greek with tonos", u"ΣΟΦΊΑ"_s, u"σοφία"_s, "1");
    row("Greek final sigma", u"ΛΌΓΟΣ"_s, u"λόγος"_s, "1");
    row("Armenian", u"ՀԱՅԱՍՏԱՆ"_s, u"%այաստ%"_s, "1");
    row("Latin with diacritics", u"École"_s, u"%ÉCOLE"_s, "1");
    // The capital and the lower-case letter differ in byte length, yet each is one letter, so the
    // match holds letter for letter.
    row("capital sharp s (three bytes)", u"STRAẞE"_s, u"straße"_s, "1");
    // Letters outside the Basic Multilingual Plane must fold too, not only those below U+FFFF.
    row("Deseret (four bytes)", u"𐐀𐐁"_s, u"𐐨𐐩"_s, "1");
    // Folding maps one letter to one letter, so ß never stands for the two letters SS.
    row("whole characters only", u"STRASSE"_s, u"straße"_s, "0");
    row("ASCII", u"Moscow"_s, u"%MOSCOW%"_s, "1");
    row("ASCII differs", u"Moscow"_s, u"%Moskva%"_s, "0");
    row("inside a word", u"Центр культуры"_s, u"%ульту%"_s, "1");
    row("must match to the end", u"Москва"_s, u"моск"_s, "0");
    row("must match from the start", u"Москва"_s, u"осква"_s, "0");
    // An empty value still matches, because each % may match nothing.
    row("% matches the empty run", u""_s, u"%%"_s, "1");
    row("% alone", u"что угодно"_s, u"%"_s, "1");
    row("_ is one Cyrillic letter", u"Я"_s, u"_"_s, "1");
    row("_ is not two", u"Яя"_s, u"_"_s, "0");
    row("_ is not none", u""_s, u"_"_s, "0");
    row("_ inside", u"АБВ"_s, u"а_в"_s, "1");
    row("% then _", u"абв"_s, u"%_"_s, "1");
    // The _ needs one character before % can take the empty rest, so the empty value fails.
    row("_ then % needs a character", u""_s, u"_%"_s, "0");
    row("a later run takes the rest", u"ааббвв"_s, u"%б%в"_s, "1");
    // The first "аб" is a partial match that fails at the third letter; the match is then found by
    // starting again at the second "а".
    row("backtracking past a partial match", u"абабв"_s, u"%абв"_s, "1");
    // Without an ESCAPE clause the backslash is an ordinary character: it matches the value's
    // backslash, and _ takes the b.
    row("no escape character", u"a\\b"_s, u"a\\_"_s, "1");
    row("quote inside", u"O'Brien"_s, u"%o'b%"_s, "1");
    // The space in the pattern must match a character of the value, and "Москва" has no space
    // before its letters.
    row("spaces count", u"Москва"_s, u"% москва%"_s, "0");

    // NULL on either side gives NULL, not 0, as with the engine's LIKE.
    QTest::newRow("NULL value") << QByteArray("NULL") << QByteArray("'%'") << QByteArray("NULL");
    QTest::newRow("NULL pattern") << QByteArray("'x'") << QByteArray("NULL") << QByteArray("NULL");
    // A number is matched by its text: 1234 holds "23".
    QTest::newRow("number as text") << QByteArray("1234") << QByteArray("'%23%'") << QByteArray("1");
    // Malformed UTF-8: a broken sequence is one character, which "_" matches and
    // which matches itself only.
    QTest::newRow("stray byte is one character")
        << QByteArray("cast(x'80' as text)") << QByteArray("'_'") << QByteArray("1");
    // The lone byte is not taken as the code point of its own value, so it differs from µ, which
    // UTF-8 writes as two bytes.
    QTest::newRow("stray byte is not the letter of its code")
        << QByteArray("cast(x'B5' as text)") << QByteArray("'µ'") << QByteArray("0");
    // The a and the A fold to one letter, and each trailing lone D0 byte matches the other.
    QTest::newRow("broken sequence matches itself")
        << QByteArray("cast(x'61D0' as text)") << QByteArray("cast(x'41D0' as text)") << QByteArray("1");
}

void UnicodeLikeTest::matching()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, result);
    // A fresh connection per row, so no row's state can reach another.
    Connection ours(true);
    QCOMPARE(ours.column(likeQuery(value, pattern)), QByteArrayList{result});
    // A right answer that came with an error would still fail here.
    QCOMPARE(ours.error, QString());
}

// Every pattern of up to four items against every value of up to four
// characters, over an alphabet whose only cased letters are ASCII (where the
// engine folds too) and a stray byte: ours must agree with the engine's
// everywhere.
void UnicodeLikeTest::sameAsTheEngineWhereCaseDoesNotMatter()
{
    // б appears only in lower case, so the only case pairs are a and A, which the engine folds
    // itself; the stray byte tests malformed input as well.
    const QByteArrayList patternItems{"61", "41", "D0B1", "25", "5F"}; // a A б % _
    const QByteArrayList valueItems{"61", "41", "D0B1", "78", "80"};   // a A б x stray
    // Builds every sequence of zero to four items. With five items that is 1 + 5 + 25 + 125 + 625
    // = 781 strings.
    const auto allOf = [](const QByteArrayList &items) {
        // Both lists start with the empty string, so length zero is included and is also the stem
        // the first round extends.
        QByteArrayList all{""}, last{""};
        for (int length = 1; length <= 4; ++length) {
            QByteArrayList next;
            for (const QByteArray &start : last)
                for (const QByteArray &item : items)
                    next.append(start + item);
            all += next;
            last = next;
        }
        return all;
    };
    // Each string goes in as hex cast to text, so a stray byte lands in a text column without any
    // quoting.
    const auto table = [](const char *name, const QByteArrayList &hexes) {
        QByteArray statements = "create table " + QByteArray(name) + "(t text);";
        for (const QByteArray &hex : hexes)
            statements += "insert into " + QByteArray(name) + " values(cast(x'" + hex + "' as text));";
        return statements;
    };
    // The same rows go into both connections, in the same order.
    const QByteArray fixture = table("p", allOf(patternItems)) + table("v", allOf(valueItems));
    // Ordering by both rowids makes each result line up pair for pair with the other connection's.
    const QByteArray query = "select v.t like p.t from p, v order by p.rowid, v.rowid;";

    Connection engine(false);
    Connection ours(true);
    engine.column(fixture);
    ours.column(fixture);
    QCOMPARE(ours.error, QString());
    const QByteArrayList expected = engine.column(query);
    // 781 patterns × 781 values = 609 961 rows. Checking the count keeps an empty result on both
    // sides from passing as agreement.
    QCOMPARE(expected.size(), 781 * 781);
    QCOMPARE(ours.column(query), expected);
}

void UnicodeLikeTest::thePatternLengthLimit_data()
{
    // A pattern is 2 × letters + 2 bytes: 24 999 letters give 50 000 bytes, 25 000 give 50 002.
    QTest::addColumn<int>("letters"); // Cyrillic, two bytes each, between "%" and "%"
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("error");
    QTest::newRow("50 000 bytes") << 24999 << QByteArray("'x'") << QString();
    QTest::newRow("50 002 bytes") << 25000 << QByteArray("'x'") << u"LIKE or GLOB pattern too complex"_s;
    // The length error comes even when the value is NULL, so the length is checked before the NULL
    // result would be given.
    QTest::newRow("too long, against NULL") << 25000 << QByteArray("NULL") << u"LIKE or GLOB pattern too complex"_s;
}

void UnicodeLikeTest::thePatternLengthLimit()
{
    QFETCH(int, letters);
    QFETCH(QByteArray, value);
    QFETCH(QString, error);
    const QByteArray pattern = tarmelon::sqlLiteral(u'%' + QString(letters, u'ж') + u'%');
    // The engine's LIKE and ours must refuse the same patterns with the same error text.
    for (const bool isOurs : {false, true}) {
        Connection connection(isOurs);
        connection.column(likeQuery(value, pattern));
        QCOMPARE(connection.error, error);
    }
}

void UnicodeLikeTest::escapeStaysTheEngines()
{
    Connection ours(true);
    // With an ESCAPE clause, the escaped % is a literal percent sign: "a%" matches, "ab" does not.
    QCOMPARE(ours.column("select 'a%' like 'a\\%' escape '\\';"), QByteArrayList{"1"});
    QCOMPARE(ours.column("select 'ab' like 'a\\%' escape '\\';"), QByteArrayList{"0"});
}

// Backtracking over every "%" would take years here.
void UnicodeLikeTest::manyRunsAgainstALongValueStayFast()
{
    // 200 000 copies of the letter a, with no b anywhere.
    const QByteArray as(200000, 'a');
    QElapsedTimer timer;
    timer.start();
    // The pattern comes first, then the value. With no b in the value, the pattern's final b can
    // never match, yet the answer must come fast.
    QVERIFY(!tarmelon::unicodeLikeMatches("%a%a%a%a%a%a%a%a%b", as.constData()));
    // With a b appended, the same pattern matches.
    QVERIFY(tarmelon::unicodeLikeMatches("%a%a%a%a%a%a%a%a%b", (as + 'b').constData()));
    // The _ takes exactly one a between two runs, and the final % takes whatever is left.
    QVERIFY(tarmelon::unicodeLikeMatches("%a_a%a%a%a%a%a%a%", as.constData()));
    // The bound covers all three matches together.
    QVERIFY2(timer.elapsed() < 5000, "matching took seconds");
}

QTEST_GUILESS_MAIN(UnicodeLikeTest)
#include "tst_unicodelike.moc"
