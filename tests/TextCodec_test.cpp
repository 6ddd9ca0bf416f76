/*
 * Checks that TextCodec turns bytes into text and back for CP932 and UTF-8: Japanese round-trips,
 * undecodable bytes become replacement characters while decoding continues, Encode returns an
 * empty optional for text it could not read back unchanged, and Decode's optional flag reports
 * whether the input was clean.
 */
#include "platform/ini/TextCodec.h"

#include <gtest/gtest.h>

namespace {
const QByteArray BirthdayCp932("\x92\x61\x90\xB6\x93\xFA");  // 誕生日
}

TEST(TextCodec, Cp932RoundTripsJapanese)
{
    TextCodec codec(TextEncoding::Cp932);
    EXPECT_EQ(codec.Decode(BirthdayCp932), QStringLiteral("誕生日"));
    EXPECT_EQ(codec.Encode(QStringLiteral("誕生日")), BirthdayCp932);
}

TEST(TextCodec, Cp932UndecodableBytesBecomeOneReplacementEachAndDecodingGoesOn)
{
    TextCodec codec(TextEncoding::Cp932);
    // A lead byte before "=", a byte with no meaning, a lead byte at the end.
    const QChar bad = QChar::ReplacementCharacter;
    const QString expected = bad + QStringLiteral("=A") + bad + QStringLiteral("誕生日") + bad;
    // Each bad spot gives exactly one U+FFFD, including a lead byte swallowed before "=" and one
    // cut off at the end; the valid bytes after it still decode.
    EXPECT_EQ(codec.Decode(QByteArray("\x81=A\x80") + BirthdayCp932 + "\x92"), expected);
}

TEST(TextCodec, Cp932RefusesTextsThatWouldNotReadBack)
{
    TextCodec codec(TextEncoding::Cp932);
    // Characters beyond the Basic Multilingual Plane have no CP932 code and are refused.
    EXPECT_FALSE(codec.Encode(QStringLiteral("😀")));
    EXPECT_FALSE(codec.Encode(QStringLiteral("𠀋")));
    // U+301C shares its CP932 code with U+FF5E, U+00A5 with "\".
    EXPECT_FALSE(codec.Encode(QStringLiteral("〜")));
    EXPECT_FALSE(codec.Encode(QStringLiteral("¥")));
    EXPECT_EQ(codec.Encode(QStringLiteral("～")), QByteArray("\x81\x60"));
}

TEST(TextCodec, Utf8KeepsALeadingFeffAndRefusesUnpairedSurrogates)
{
    TextCodec codec(TextEncoding::Utf8);
    // The UTF-8 byte order mark is not stripped; it decodes to U+FEFF at the front of the text.
    EXPECT_EQ(codec.Decode("\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + u'x');
    EXPECT_FALSE(codec.Encode(QString(QChar(0xD800))));
}

TEST(TextCodec, Utf8DecodesCleanOnlyWithoutAnInvalidSequence)
{
    TextCodec codec(TextEncoding::Utf8);
    const struct { QByteArray bytes; bool valid; } cases[] = {
        {"", true},
        {"ascii", true},
        {QStringLiteral("誕生日").toUtf8(), true},
        {BirthdayCp932, false},
        {"\xE8\xAA", false},          // cut short
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
    };
    for (const auto &c : cases) {
        // Preset to the opposite of the expected result, so a Decode that never writes the flag
        // makes the check fail.
        bool clean = !c.valid;  // a flag left as it was fails
        codec.Decode(c.bytes, &clean);
        EXPECT_EQ(clean, c.valid) << c.bytes.toHex().constData();
    }
}

