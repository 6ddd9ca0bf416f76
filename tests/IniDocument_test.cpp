#include "platform/ini/IniDocument.h"
#include "tests/support/IniLineDiff.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Bytes that matter to the syntax and the encodings: brackets, "=", ";",
// blanks, quotes, line ends, CP932 lead and trail bytes (0x83 0x5D is ゾ),
// bytes that are neither, the parts of a UTF-8 BOM and of a UTF-8 character,
// half-width katakana that also form UTF-8 (C3 BD is "ﾃｽ" and "ý").
const char Alphabet[] = "[]=; \t\"'\r\naAk1\x83\x5D\x81\x80\xA0\xEF\xBB\xBF\xE8\xAA\x95\x92\x61\xC3\xBD";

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

QByteArray Utf8(const char16_t *text)
{
    return QString::fromUtf16(text).toUtf8();
}

QByteArray Cp932(const char16_t *text)
{
    TextCodec codec(TextEncoding::Cp932);
    return codec.Encode(QString::fromUtf16(text)).value();
}

QByteArray Utf16(const char16_t *text, bool bigEndian)
{
    TextCodec codec(bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + codec.Encode(QString::fromUtf16(text)).value();
}

} // namespace

// Whatever bytes a file holds, a write is read back as written (or refused,
// leaving the file as it was), every other value reads as before, every
// other line keeps its bytes and its reading, and an erase leaves no trace
// of the section.
TEST(IniDocument, AnyFileTakesAWriteAndKeepsEverythingElse)
{
    QRandomGenerator random(20240305);
    const QString values[] = {"v", "", " x ", u"誕生日"_s, u"𠀋"_s, "\"q\"", u"〜"_s, u"ﾃｽ"_s, u"café"_s};
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = RandomBytes(random);
        const IniDocument original = IniDocument::Parse(bytes);
        ASSERT_EQ(original.Serialize(), bytes);

        const QString section = Names[random.bounded(int(std::size(Names)))];
        const QString key = Names[random.bounded(int(std::size(Names)) - 1)];  // not ""
        const QString value = values[random.bounded(int(std::size(values)))];
        SCOPED_TRACE(bytes.toHex(' ').toStdString() + " <- [" + section.toStdString() + "] "
                     + key.toStdString() + "=" + value.toStdString());
        IniDocument changed = original;
        if (!changed.SetValue(section, key, value)) {
            EXPECT_EQ(changed.Serialize(), bytes);
            ++refused;
            continue;
        }
        EXPECT_EQ(IniLineDiff::WriteProblem(bytes, changed.Serialize()), QString());
        EXPECT_EQ(IniLineDiff::ReadingProblem(bytes, changed.Serialize(), IniLineDiff::Written{key, value}), QString());
        const IniDocument reread = IniDocument::Parse(changed.Serialize());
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
        if (erased.EraseSection(section) == IniDocument::Erase::Refused)
            continue;
        EXPECT_EQ(IniLineDiff::EraseProblem(changed.Serialize(), erased.Serialize()), QString());
        EXPECT_EQ(IniLineDiff::ReadingProblem(changed.Serialize(), erased.Serialize()), QString());
        const IniDocument rereadErased = IniDocument::Parse(erased.Serialize());
        EXPECT_FALSE(rereadErased.HasKeys(section));
        EXPECT_EQ(rereadErased.Value(section, key), std::nullopt);
    }
    // Refusals stay the exception (a key whose name would read differently).
    EXPECT_LT(refused, 100);
}

// Which bytes a write gives: the file's own encoding where it holds the text,
// the other one line by line where not, and never a change to another line.
TEST(IniDocument, WritesEachLineInAnEncodingThatReadsBackAndLeavesOtherLinesAlone)
{
    const struct {
        const char *name;
        QByteArray before;
        QString section, key, value;
        std::optional<QByteArray> after;  // nothing: refused
    } cases[] = {
        {"cp932 file keeps cp932", "[Target1]\nComment=" + Cp932(u"誕生日") + "\n", "Target1", "Comment", u"ﾃｽﾄｱ"_s,
         "[Target1]\nComment=" + Cp932(u"ﾃｽﾄｱ") + "\n"},
        {"what cp932 lacks takes a utf-8 line of its own",
         ";" + Cp932(u"誕生日") + "\n[Target1]\nComment=" + Cp932(u"誕生日") + "\n", "Target3", "Comment", u"😀"_s,
         ";" + Cp932(u"誕生日") + "\n[Target1]\nComment=" + Cp932(u"誕生日") + "\n" + Utf8(u"[Target3]\nComment=😀\n")},
        // A CP932 line added by hand to a UTF-8 file: both keep their bytes.
        {"mixed file", Utf8(u"[Target1]\nComment=誕生日のお祝い\n") + "[Target2]\nComment=" + Cp932(u"テスト試験") + "\n",
         "Target3", "Comment", u"𠀋"_s,
         Utf8(u"[Target1]\nComment=誕生日のお祝い\n") + "[Target2]\nComment=" + Cp932(u"テスト試験") + "\n"
             + Utf8(u"[Target3]\nComment=𠀋\n")},
        {"a cp932 line changed in a utf-8 file", Utf8(u"[A]\nx=誕生日\ny=") + Cp932(u"ﾃｽ") + "\n", "A", "y", u"〜"_s,
         Utf8(u"[A]\nx=誕生日\ny=〜\n")},
        {"half-width katakana in a utf-8 file", Utf8(u"[A]\nx=誕生日\n"), "A", "y", u"ﾃｽ"_s, Utf8(u"[A]\nx=誕生日\ny=ﾃｽ\n")},
        {"utf-8 with a bom stays so", "\xEF\xBB\xBF[A]\n", "A", "y", u"ý"_s, "\xEF\xBB\xBF[A]\n" + Utf8(u"y=ý\n")},
        // UTF-8 of "café" reads as such beside lines of a UTF-8 writer ...
        {"utf-8 beside utf-8 lines", Utf8(u"[A]\nx=誕生日\n"), "A", "y", u"café"_s, Utf8(u"[A]\nx=誕生日\ny=café\n")},
        // ... elsewhere it would read as CP932 "cafﾃｩ": a BOM in front, when
        // no other line would read differently with it ...
        {"a new file", "", "Target1", "Comment", u"café"_s, "\xEF\xBB\xBF" + Utf8(u"[Target1]\nComment=café\n")},
        // ... and a refusal when a CP932 "ﾃｽ" would turn into "ý".
        {"refused", "[A]\nx=" + Cp932(u"ﾃｽ") + "\n", "A", "y", u"café"_s, std::nullopt},
        // A line that only UTF-8 reads would make such lines read as UTF-8:
        // the other encoding where it holds the text, else a refusal.
        {"cp932 where utf-8 would turn cafﾃｩ into café", Utf8(u"[A]\ny=café\n"), "A", "z", u"試験"_s,
         Utf8(u"[A]\ny=café\n") + "z=" + Cp932(u"試験") + "\n"},
        {"refused where utf-8 would turn ﾃｽ into ý", "[A]\nx=" + Cp932(u"ﾃｽ") + "\n", "A", "y", u"😀"_s,
         std::nullopt},
        // Even plain ASCII, where it replaces the only line that shows a
        // CP932 writer beside a UTF-8 one.
        {"refused where the only cp932 line goes", "[A]\nx=" + Cp932(u"試験") + "\ny=" + Cp932(u"ﾃｽ") + "\n" + Utf8(u"z=😀\n"),
         "A", "x", u"abc"_s, std::nullopt},
        {"utf-16 le", Utf16(u"[A]\r\nx=誕生日\r\n", false), "A", "x", u"😀 café"_s, Utf16(u"[A]\r\nx=😀 café\r\n", false)},
        {"utf-16 be", Utf16(u"[A]\nx=1", true), "B", "y", u"ﾃｽ"_s, Utf16(u"[A]\nx=1\n[B]\ny=ﾃｽ\n", true)},
        {"utf-16 without line ends", Utf16(u"[A]", false), "A", "y", u"1"_s, Utf16(u"[A]\r\ny=1\r\n", false)},
        // A lone CR (the first line's end) before an empty LF line would
        // join it into one CRLF: the new line ends in CRLF instead.
        {"lone cr", "[A]\rk=1\n\n[B]\r", "A", "j", "2", "[A]\rk=1\nj=2\r\n\n[B]\r"},
        {"utf-32 is never written", QByteArray("\xFF\xFE\0\0[\0\0\0", 8), "A", "y", "1", std::nullopt},
    };
    for (const auto &c : cases) {
        IniDocument document = IniDocument::Parse(c.before);
        const bool written = document.SetValue(c.section, c.key, c.value);
        EXPECT_EQ(written, c.after.has_value()) << c.name;
        EXPECT_EQ(document.Serialize().toHex(' '), c.after.value_or(c.before).toHex(' ')) << c.name;
        if (written) {
            EXPECT_EQ(IniDocument::Parse(document.Serialize()).Value(c.section, c.key), c.value) << c.name;
        }
    }
}

// Erasing the lines that showed which program wrote a file must not change
// how its ambiguous lines read: a UTF-8 BOM keeps them, or the erase is
// refused.
TEST(IniDocument, AnEraseKeepsHowEveryOtherLineReads)
{
    const QByteArray oldClock = Utf8(u"[Target1]\nComment=試験\n[Target2]\nComment=café\n");
    const struct {
        const char *name;
        QByteArray before;
        QString section;
        std::optional<QByteArray> after;  // nothing: refused
    } cases[] = {
        {"the only utf-8 evidence: café kept by a bom", oldClock, "Target1",
         "\xEF\xBB\xBF" + Utf8(u"[Target2]\nComment=café\n")},
        // Under a BOM, the damaged line would read "ý\uFFFD", not "ﾃｽ\uFFFD".
        {"a bom would change a damaged line", oldClock + "; \xC3\xBD\x80\n", "Target1", std::nullopt},
        {"the only cp932 evidence: ﾃｽ would read ý",
         Utf8(u"[Target1]\nComment=試験\n") + "[Target2]\nComment=" + Cp932(u"試験") + "\n[Target3]\nComment="
             + Cp932(u"ﾃｽ") + "\n",
         "Target2", std::nullopt},
    };
    for (const auto &c : cases) {
        IniDocument document = IniDocument::Parse(c.before);
        const IniDocument::Erase result = document.EraseSection(c.section);
        EXPECT_EQ(result, c.after ? IniDocument::Erase::Erased : IniDocument::Erase::Refused) << c.name;
        EXPECT_EQ(document.Serialize().toHex(' '), c.after.value_or(c.before).toHex(' ')) << c.name;
        EXPECT_EQ(IniLineDiff::ReadingProblem(c.before, document.Serialize()), QString()) << c.name;
    }
}

TEST(IniDocument, ReadsUtf16InBothByteOrdersAndUtf32AsEmpty)
{
    for (bool bigEndian : {false, true}) {
        const QByteArray bytes = Utf16(u"; メモ\r\n[Target1]\r\nComment=誕生日のお祝い\r\n", bigEndian);
        const IniDocument document = IniDocument::Parse(bytes);
        EXPECT_EQ(document.Serialize(), bytes);
        EXPECT_EQ(document.Value("Target1", "Comment"), u"誕生日のお祝い"_s) << bigEndian;
    }
    const QByteArray utf32("\xFF\xFE\0\0[\0\0\0A\0\0\0]\0\0\0\n\0\0\0k\0\0\0=\0\0\0" "1\0\0\0", 32);
    IniDocument document = IniDocument::Parse(utf32);
    EXPECT_FALSE(document.IsWritable());
    EXPECT_FALSE(document.HasKeys("A"));
    EXPECT_EQ(document.EraseSection("A"), IniDocument::Erase::NoSuchSection);
    EXPECT_EQ(document.Serialize(), utf32);
}

TEST(IniDocument, AnEraseThatUncoversBomBytesKeepsThemWithABom)
{
    // The line after the erased section starts with the bytes of a BOM.
    IniDocument document = IniDocument::Parse("[S]\nk=1\n\xEF\xBB\xBF note " + Utf8(u"誕生日") + "\n");
    EXPECT_EQ(document.EraseSection("S"), IniDocument::Erase::Erased);
    EXPECT_EQ(document.Serialize(), "\xEF\xBB\xBF\xEF\xBB\xBF note " + Utf8(u"誕生日") + "\n");
    // With a CP932 "ﾃｽ" that a BOM would turn into "ý" (CP932 "試験" keeps
    // it so without one), the erase is refused.
    const QByteArray ambiguous =
        "[S]\nk=1\n\xEF\xBB\xBF note\n[T]\nx=" + Cp932(u"ﾃｽ") + "\ny=" + Cp932(u"試験") + "\n";
    IniDocument refused = IniDocument::Parse(ambiguous);
    EXPECT_EQ(refused.EraseSection("S"), IniDocument::Erase::Refused);
    EXPECT_EQ(refused.Serialize(), ambiguous);
}

TEST(IniDocument, AnEraseLeavesNoLoneCrBeforeAnEmptyLine)
{
    // "a\r" then "\n" would read as one line "a" with a CRLF end.
    IniDocument document = IniDocument::Parse("a\r[S]\nk=1\n\n\n[T]\r");
    EXPECT_EQ(document.EraseSection("S"), IniDocument::Erase::Erased);
    EXPECT_EQ(document.Serialize(), "a\r[T]\r");
}
