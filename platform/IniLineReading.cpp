#include "platform/IniLineReading.h"

#include <algorithm>

namespace {

bool IsAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// In valid UTF-8, a lead byte from E0 on starts a character from U+0800 on.
bool HasThreeOrFourByteSequence(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

qsizetype Replacements(const QString &text)
{
    return text.count(QChar::ReplacementCharacter);
}

bool HasCharacterFromU0800(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x800 && c != QChar::ReplacementCharacter; });
}

} // namespace

LineReading IniLineReader::Read(QByteArrayView line)
{
    if (IsAscii(line))
        return {QString::fromLatin1(line), LineEncoding::Ascii};

    bool utf8Clean = false;
    QString utf8 = FUtf8.Decode(line, &utf8Clean);
    if (utf8Clean && (FUtf8Bom || HasThreeOrFourByteSequence(line)))
        return {std::move(utf8), LineEncoding::Utf8};
    bool cp932Clean = false;
    QString cp932 = FCp932.Decode(line, &cp932Clean);
    if (cp932Clean)
        return {std::move(cp932), LineEncoding::Cp932};
    if (utf8Clean)
        return {std::move(utf8), LineEncoding::Utf8};
    // Neither: the closer reading; on a tie UTF-8 where the rule above
    // leans to it (a BOM, or a character from U+0800 on among what decoded).
    const qsizetype utf8Bad = Replacements(utf8), cp932Bad = Replacements(cp932);
    if (utf8Bad < cp932Bad || (utf8Bad == cp932Bad && (FUtf8Bom || HasCharacterFromU0800(utf8))))
        return {std::move(utf8), LineEncoding::Undecodable};
    return {std::move(cp932), LineEncoding::Undecodable};
}
