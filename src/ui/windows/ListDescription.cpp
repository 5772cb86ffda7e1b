// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/windows/ListDescription.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// A node or a value without text shows as the screen reader says it.
QString shown(const QString &text)
{
    return text.isEmpty() ? u"(пусто)"_s : text;
}

// A long name is cut to this many bytes of UTF-8, "…" included, so that with
// its extension and any system's way of counting it stays within the 255
// bytes a name may have.
constexpr qsizetype LongestNameBytes = 200;

// name cut at the end of the last whole character, as a person sees one, that
// leaves room for "…" within LongestNameBytes; name itself if it fits.
QString cutToBytes(const QString &name)
{
    if (name.toUtf8().size() <= LongestNameBytes)
        return name;
    const qsizetype room = LongestNameBytes - QStringView(u"…").toUtf8().size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    qsizetype bytes = 0;
    for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
        bytes += QStringView(name).sliced(end, next - end).toUtf8().size();
        if (bytes > room)
            break;
        end = next;
    }
    return name.left(end).trimmed() + u'…';
}

// A name that any system takes: no folder separators, nothing Windows
// refuses, no control characters, no more bytes than it holds.
QString fileNameOf(QString name)
{
    static const QRegularExpression refused(u"[/\\\\:*?\"<>|\\x00-\\x1F\\x7F]"_s);
    name.replace(refused, u"_"_s);
    name = cutToBytes(name);
    // A name of dots or ending in them would be taken for something else.
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

QString ListDescription::title() const
{
    switch (kind) {
    case Kind::Everything:
        break;
    case Kind::City:
        return u"Город: "_s + shown(city);
    case Kind::TypeInCity:
        return shown(city) + u" — "_s + shown(type);
    case Kind::Search:
        return u"Поиск «%1» в поле «%2»"_s.arg(fragment, column);
    case Kind::Nationality:
        return u"Народность: "_s + shown(nationality);
    }
    return u"Все организации"_s;
}

QString ListDescription::fileName() const
{
    QString what;
    switch (kind) {
    case Kind::Everything:
        break;
    case Kind::City:
        what = shown(city);
        break;
    case Kind::TypeInCity:
        what = shown(city) + u", "_s + shown(type);
        break;
    case Kind::Search:
        what = u"поиск «%1»"_s.arg(fragment);
        break;
    case Kind::Nationality:
        what = shown(nationality);
        break;
    }
    return fileNameOf(what.isEmpty() ? u"Организации"_s : u"Организации — "_s + what);
}
