/*
 * Checks that a file name given as raw bytes decodes to a QString that encodes back to exactly the
 * same bytes, and that its display form shows valid UTF-8 as text and writes each other byte as
 * \xNN.
 */
#include "platform/files/NativeFileName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NativeFileName, AnyBytesComeBackExactlyAndShowEachStrayByte)
{
    const struct { QByteArray bytes; QString display; } cases[] = {
        {"/opt/clock/", u"/opt/clock/"_s},
        {"/home/\xE8\xAA\x95\xE7\x94\x9F/", u"/home/誕生/"_s},
        {"/home/caf\xE9/", u"/home/caf\\xE9/"_s},                            // Latin-1
        {"/tmp/\x83\x65\x83\x58\x83\x67/", u"/tmp/\\x83e\\x83X\\x83g/"_s},  // Shift-JIS
        {"/x/\xF0\x9F\x98\x80\xE9", u"/x/😀\\xE9"_s},                         // a pair, then a lone byte
        {"/x/\xED\xA0\x80\xC0\xAF", u"/x/\\xED\\xA0\\x80\\xC0\\xAF"_s},       // surrogate, overlong
        {"/x/\xE8\xAA", u"/x/\\xE8\\xAA"_s},                                  // cut short
    };
    for (const auto &c : cases) {
        const QString name = DecodeFileName(c.bytes);
        EXPECT_EQ(EncodeFileName(name), c.bytes) << c.bytes.toHex(' ').constData();
        EXPECT_EQ(DisplayFileName(c.bytes), c.display) << c.bytes.toHex(' ').constData();
        // Decoding agrees with plain UTF-8 decoding exactly when the display has no escapes, so a
        // valid name takes no special form.
        EXPECT_EQ(QString::fromUtf8(c.bytes) == name, !c.display.contains(u"\\x"_s));
    }
}
