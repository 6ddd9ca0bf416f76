#pragma once

// What both settings fuzz targets take from an input: the names it holds, and
// how names compare, kept apart from the code under test so that a fault in
// its matching shows.

#include "platform/ini/IniLineReading.h"
#include "platform/ini/TextCodec.h"
#include "tests/support/IniLineDiff.h"

#include <QByteArray>
#include <QString>
#include <utility>

namespace IniFuzz {

inline bool IsAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Names match ignoring ASCII case only.
inline bool SameName(const QString &a, const QString &b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i].unicode()) != lower(b[i].unicode()))
            return false;
    return true;
}

// A name that a write may use and a read must find again: no line breaks or
// controls, no INI syntax, no blanks at the ends, nothing undecodable.
inline bool UsableName(const QString &name)
{
    if (name.isEmpty() || name.front().isSpace() || name.back().isSpace())
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::ReplacementCharacter || c == u'['
            || c == u']' || c == u'=' || c == u';')
            return false;
    return true;
}

// The first "[section]" of the input and the first "key=" line after it,
// each line read the way the file's encoding says.
inline std::pair<QString, QString> NamesOf(const QByteArray &bytes)
{
    const IniLineDiff::Lines lines = IniLineDiff::Split(bytes);
    const std::vector<QString> texts = IniLineDiff::Readings(lines);
    QString section, key;
    for (const QString &line : texts) {
        const QString text = line.trimmed();
        if (section.isEmpty()) {
            if (text.startsWith(u'[') && text.indexOf(u']') > 1)
                section = text.mid(1, text.indexOf(u']') - 1);
            if (!UsableName(section))
                section.clear();
        } else if (const qsizetype equals = text.indexOf(u'='); equals > 0) {
            key = text.left(equals).trimmed();
            if (UsableName(key))
                break;
            key.clear();
        }
    }
    return {section, key};
}

} // namespace IniFuzz
