#include "platform/IniDocument.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Bytes that matter to the syntax and the encodings: brackets, "=", ";",
// blanks, quotes, line ends, CP932 lead and trail bytes (0x83 0x5D is ゾ),
// bytes that are neither, the parts of a UTF-8 BOM and of a UTF-8 character.
const char Alphabet[] = "[]=; \t\"'\r\naAk1\x83\x5D\x81\x80\xA0\xEF\xBB\xBF\xE8\xAA\x95\x92\x61";

QByteArray RandomBytes(QRandomGenerator &random)
{
    QByteArray bytes;
    const int size = random.bounded(60);
    for (int i = 0; i < size; ++i)
        bytes += Alphabet[random.bounded(int(sizeof Alphabet) - 1)];
    return bytes;
}

// Names that the random files can hold, so that writes also hit existing
// sections and keys.
const QString Names[] = {"a", "A", "k", "a1", u"ゾ"_s, "1", ""};

} // namespace

// Whatever bytes a file holds, a write is read back as written, every other
// value reads as before, and an erase leaves no trace of the section.
TEST(IniDocument, AnyFileTakesAWriteAndKeepsEverythingElse)
{
    QRandomGenerator random(20240305);
    const QString values[] = {"v", "", " x ", u"誕生日"_s, u"𠀋"_s, "\"q\"", u"〜"_s};
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = RandomBytes(random);
        const IniDocument original = IniDocument::Parse(bytes);
        ASSERT_EQ(original.Serialize(), bytes);

        const QString section = Names[random.bounded(int(std::size(Names)))];
        const QString key = Names[random.bounded(int(std::size(Names)) - 1)];  // not ""
        const QString value = values[random.bounded(int(std::size(values)))];
        IniDocument changed = original;
        changed.SetValue(section, key, value);
        const IniDocument reread = IniDocument::Parse(changed.Serialize());

        SCOPED_TRACE(bytes.toHex(' ').toStdString() + " <- [" + section.toStdString() + "] "
                     + key.toStdString() + "=" + value.toStdString());
        EXPECT_EQ(reread.Value(section, key), value);
        EXPECT_TRUE(reread.HasKeys(section));
        for (const QString &otherSection : Names) {
            const bool sameSection = otherSection.compare(section, Qt::CaseInsensitive) == 0;
            EXPECT_EQ(reread.HasKeys(otherSection), original.HasKeys(otherSection) || sameSection);
            for (const QString &otherKey : Names) {
                const bool written = sameSection && otherKey.compare(key, Qt::CaseInsensitive) == 0;
                if (!written) {
                    EXPECT_EQ(reread.Value(otherSection, otherKey), original.Value(otherSection, otherKey));
                }
            }
        }

        IniDocument erased = reread;
        erased.EraseSection(section);
        const IniDocument rereadErased = IniDocument::Parse(erased.Serialize());
        EXPECT_FALSE(rereadErased.HasKeys(section));
        EXPECT_EQ(rereadErased.Value(section, key), std::nullopt);
    }
}
