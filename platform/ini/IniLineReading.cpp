#include "platform/ini/IniLineReading.h"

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

void WriterEvidenceCount::Add(WriterEvidence evidence, qsizetype lines)
{
    if (evidence == WriterEvidence::Utf8)
        FUtf8Lines += lines;
    else if (evidence == WriterEvidence::Cp932)
        FCp932Lines += lines;
}

LineReading IniLineReader::Read(QByteArrayView line)
{
    if (IsAscii(line))
        return {QString::fromLatin1(line), LineEncoding::Ascii};

    bool utf8Clean = false;
    QString utf8 = FUtf8.Decode(line, &utf8Clean);
    if (utf8Clean && HasThreeOrFourByteSequence(line))
        return {std::move(utf8), LineEncoding::Utf8, WriterEvidence::Utf8};
    bool cp932Clean = false;
    QString cp932 = FCp932.Decode(line, &cp932Clean);
    if (utf8Clean && !cp932Clean)
        return {std::move(utf8), LineEncoding::Utf8, WriterEvidence::Utf8};
    if (cp932Clean && !utf8Clean)
        return {std::move(cp932), LineEncoding::Cp932, WriterEvidence::Cp932};
    if (utf8Clean) {  // and clean CP932: the file decides
        if (FContext.Utf8Bom || FContext.Utf8Evidence)
            return {std::move(utf8), LineEncoding::Utf8, WriterEvidence::None, true};
        return {std::move(cp932), LineEncoding::Cp932, WriterEvidence::None, true};
    }
    // Neither: the closer reading; on a tie UTF-8 where the rule above
    // leans to it (a BOM, or a character from U+0800 on among what decoded).
    const qsizetype utf8Bad = Replacements(utf8), cp932Bad = Replacements(cp932);
    if (utf8Bad < cp932Bad || (utf8Bad == cp932Bad && (FContext.Utf8Bom || HasCharacterFromU0800(utf8))))
        return {std::move(utf8), LineEncoding::Undecodable, WriterEvidence::None, true};
    return {std::move(cp932), LineEncoding::Undecodable, WriterEvidence::None, true};
}

std::vector<LineReading> ReadIniLines(const std::vector<QByteArrayView> &lines, bool utf8Bom)
{
    // Each line read once; only the few that depend on the file are read
    // again when the evidence of all turns out to be for UTF-8.
    IniLineReader reader({utf8Bom, false});
    std::vector<LineReading> readings;
    readings.reserve(lines.size());
    WriterEvidenceCount evidence;
    for (QByteArrayView line : lines) {
        readings.push_back(reader.Read(line));
        evidence.Add(readings.back().Evidence);
    }
    if (utf8Bom || !evidence.Utf8Evidence())
        return readings;
    IniLineReader withEvidence({utf8Bom, true});
    for (size_t i = 0; i < lines.size(); ++i)
        if (readings[i].DependsOnFile)
            readings[i] = withEvidence.Read(lines[i]);
    return readings;
}
