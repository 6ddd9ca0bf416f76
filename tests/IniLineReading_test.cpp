// The rule by which each line of a settings file reads as UTF-8 or CP932,
// on real texts in both encodings, and by the evidence of the whole file
// where a line's bytes read as both.

#include "platform/ini/IniLineReading.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Reading
{
    const char *Bytes;
    bool Utf8Bom;
    QString Text;
    LineEncoding Encoding;
};

void PrintTo(const Reading &reading, std::ostream *out)
{
    *out << QByteArray(reading.Bytes).toHex(' ').constData() << (reading.Utf8Bom ? " (UTF-8 BOM)" : "");
}

class IniLineReading : public testing::TestWithParam<Reading>
{
};

TEST_P(IniLineReading, ReadsEachLineInTheEncodingItsBytesSay)
{
    IniLineReader reader({GetParam().Utf8Bom, false});
    const LineReading reading = reader.Read(GetParam().Bytes);
    EXPECT_EQ(reading.Text, GetParam().Text);
    EXPECT_EQ(int(reading.Encoding), int(GetParam().Encoding));
}

constexpr auto Utf8 = LineEncoding::Utf8;
constexpr auto Cp932 = LineEncoding::Cp932;

// Each text as the Windows program writes it (CP932) and as this clock or an
// editor writes it (UTF-8), without and with a UTF-8 BOM.
INSTANTIATE_TEST_SUITE_P(
    BothEncodings, IniLineReading,
    testing::Values(
        // Half-width katakana: in CP932 these bytes are also valid UTF-8
        // ("ý", "ýı", "ķҷ"), but only of characters below U+0800.
        Reading{"Comment=\xC3\xBD", false, u"Comment=ﾃｽ"_s, Cp932},
        Reading{"Comment=\xEF\xBE\x83\xEF\xBD\xBD", false, u"Comment=ﾃｽ"_s, Utf8},
        Reading{"\xC3\xBD\xC4\xB1", false, u"ﾃｽﾄｱ"_s, Cp932},
        Reading{"\xEF\xBE\x83\xEF\xBD\xBD\xEF\xBE\x84\xEF\xBD\xB1", false, u"ﾃｽﾄｱ"_s, Utf8},
        Reading{"\xC4\xB7\xD2\xB7", false, u"ﾄｷﾒｷ"_s, Cp932},
        Reading{"\xEF\xBE\x84\xEF\xBD\xB7\xEF\xBE\x92\xEF\xBD\xB7", false, u"ﾄｷﾒｷ"_s, Utf8},
        // Kanji and kana.
        Reading{"\x92\x61\x90\xB6\x93\xFA", false, u"誕生日"_s, Cp932},
        Reading{"\xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5", false, u"誕生日"_s, Utf8},
        Reading{"\x83\x65\x83\x58\x83\x67\x8E\x8E\x8C\xB1", false, u"テスト試験"_s, Cp932},
        Reading{"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\xE8\xA9\xA6\xE9\xA8\x93", false, u"テスト試験"_s, Utf8},
        Reading{"\x82\xA9\x82\xC8", false, u"かな"_s, Cp932},
        Reading{"\xE3\x81\x8B\xE3\x81\xAA", false, u"かな"_s, Utf8},
        // Mixed lines: half- and full-width, kanji and katakana, Latin and kanji.
        Reading{"\xB6\xC5\x8A\xBF\x8E\x9A", false, u"ｶﾅ漢字"_s, Cp932},
        Reading{"\xEF\xBD\xB6\xEF\xBE\x85\xE6\xBC\xA2\xE5\xAD\x97", false, u"ｶﾅ漢字"_s, Utf8},
        Reading{"\x92\x61\x90\xB6\x93\xFA\x20\xC3\xBD", false, u"誕生日 ﾃｽ"_s, Cp932},
        Reading{"\xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5\x20\xEF\xBE\x83\xEF\xBD\xBD", false, u"誕生日 ﾃｽ"_s, Utf8},
        Reading{"Caf\xC3\xA9 \xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5", false, u"Café 誕生日"_s, Utf8},
        Reading{"\xC2\xA5" "100 \xE8\xAA\x95\xE7\x94\x9F\xE6\x97\xA5", false, u"¥100 誕生日"_s, Utf8},
        // UTF-8 that CP932 cannot read is UTF-8 whatever its characters.
        Reading{"\xC3\xA0 la", false, u"à la"_s, Utf8},
        // The price of reading the Windows program's files right: UTF-8
        // whose characters all lie below U+0800 and whose bytes are also
        // CP932 text reads as CP932 in a file without a BOM, unless the
        // file's other lines show a UTF-8 writer (see below) ...
        Reading{"caf\xC3\xA9", false, u"cafﾃｩ"_s, Cp932},
        Reading{"\xC3\x97\xC2\xB0", false, u"ﾃ猟ｰ"_s, Cp932},
        // ... and CP932 that is also UTF-8 of a character from U+0800 on
        // ("陟" followed by "ｱ" forms U+8831) reads as UTF-8. No real file
        // seen holds either.
        Reading{"\xE8\xA0\xB1", false, u"蠱"_s, Utf8},
        // A UTF-8 BOM makes every line that is valid UTF-8 read as UTF-8; a
        // CP932 line copied into such a file still reads as CP932.
        Reading{"caf\xC3\xA9", true, u"café"_s, Utf8},
        Reading{"\xC3\x97\xC2\xB0", true, u"×°"_s, Utf8},
        Reading{"\xC3\xBD", true, u"ý"_s, Utf8},
        Reading{"\x92\x61\x90\xB6\x93\xFA", true, u"誕生日"_s, Cp932},
        Reading{"\x83\x65\x83\x58\x83\x67\x8E\x8E\x8C\xB1", true, u"テスト試験"_s, Cp932},
        // ASCII reads the same in both.
        Reading{"[Window]", false, u"[Window]"_s, LineEncoding::Ascii},
        // Bytes that are neither show as U+FFFD in the reading that leaves
        // fewer of them (never as text that the bytes contradict).
        Reading{"\x92\x61\x90\xB6\x80", false, u"誕生\uFFFD"_s, LineEncoding::Undecodable},
        Reading{"\xE8\xAA\x95\xE7\x94\x9F\x80", false, u"誕生\uFFFD"_s, LineEncoding::Undecodable}));

QByteArray InUtf8(const char16_t *text)
{
    return QString::fromUtf16(text).toUtf8();
}

QByteArray InCp932(const char16_t *text)
{
    TextCodec codec(TextEncoding::Cp932);
    return codec.Encode(QString::fromUtf16(text)).value();
}

// Whole files without a BOM: a line that reads as UTF-8 on its own bytes
// ("試験" in UTF-8, "à") shows a UTF-8 writer, one that only CP932 reads
// ("試験" in CP932) a CP932 writer; the lines that read as both follow that
// evidence.
TEST(IniLineReading, AmbiguousLinesFollowTheEvidenceOfTheFile)
{
    const struct {
        const char *name;
        std::vector<QByteArray> lines;
        std::vector<QString> texts;
    } files[] = {
        {"an earlier clock's UTF-8 file",
         {"[Target1]", InUtf8(u"Comment=試験"), "[Target2]", InUtf8(u"Comment=café")},
         {"[Target1]", u"Comment=試験"_s, "[Target2]", u"Comment=café"_s}},
        {"UTF-8 evidence from a Latin line", {InUtf8(u"à la"), "\xC3\xBD"}, {u"à la"_s, u"ý"_s}},
        {"the Windows program's CP932 file",
         {"[Target1]", InCp932(u"Comment=ﾃｽ"), "[Target2]", InCp932(u"Comment=試験")},
         {"[Target1]", u"Comment=ﾃｽ"_s, "[Target2]", u"Comment=試験"_s}},
        {"a Windows file of half-width katakana only", {InCp932(u"ﾃｽﾄｱ"), InCp932(u"ﾄｷﾒｷ")}, {u"ﾃｽﾄｱ"_s, u"ﾄｷﾒｷ"_s}},
        {"both kinds of evidence", {InUtf8(u"試験"), InCp932(u"試験"), InUtf8(u"café")}, {u"試験"_s, u"試験"_s, u"cafﾃｩ"_s}},
        // "誕生日" in UTF-8 is also CP932 text, but reads as UTF-8 all the same.
        {"UTF-8 evidence from Japanese that CP932 also reads",
         {InUtf8(u"誕生日"), InUtf8(u"café")}, {u"誕生日"_s, u"café"_s}},
        {"no evidence", {"[Target2]", InUtf8(u"Comment=café")}, {"[Target2]", u"Comment=cafﾃｩ"_s}},
    };
    for (const auto &file : files) {
        const std::vector<QByteArrayView> lines(file.lines.begin(), file.lines.end());
        std::vector<QString> texts;
        for (const LineReading &reading : ReadIniLines(lines, false))
            texts.push_back(reading.Text);
        EXPECT_EQ(texts, file.texts) << file.name;
    }
}

} // namespace
