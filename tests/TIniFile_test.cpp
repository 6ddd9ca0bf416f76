/*
 * Checks TIniFile against real files in a temporary directory. Each test writes raw bytes with
 * Put, drives the object under test through its read, write and erase calls, and then compares the
 * exact bytes on disk (via Get) or the values read back. The fixture builds one TIniFile on a path
 * inside FDir, so every test starts with no file. The tests rely on that object seeing bytes that
 * Put writes after it was constructed. ErrorOf turns an EIniFileException into its message, so
 * refusal cases can compare text and then check that the file is unchanged.
 */
#include "platform/errors/Exception.h"
#include "platform/ini/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Kept as raw bytes rather than QString, so the tests control the exact encoding that lands on
// disk.
const QByteArray BirthdayCp932("\x92\x61\x90\xB6\x93\xFA");  // 誕生日
const QByteArray ExamCp932("\x8E\x8E\x8C\xB1");               // 試験

// Builds file contents that must be UTF-8 whatever the narrow-literal encoding of the source is.
QByteArray Utf8(const char16_t *text)
{
    return QString::fromUtf16(text).toUtf8();
}

class TIniFileTest : public ::testing::Test
{
protected:
    // Every path comes from FDir, so a directory that failed to be created must stop the test
    // before any file work.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    // Replaces any earlier content with exactly these bytes; an empty path means the fixture's
    // file. A failed ASSERT here only leaves this helper, not the calling test.
    void Put(const QByteArray &bytes, const QString &path = {})
    {
        QFile file(path.isEmpty() ? FPath : path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Returns a marker instead of an empty array when the file cannot be opened, so a missing file
    // never compares equal to an empty one.
    QByteArray Get(const QString &path = {}) const
    {
        QFile file(path.isEmpty() ? FPath : path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // The message of the EIniFileException that the call throws, if any.
    template <class Call>
    static std::optional<QString> ErrorOf(Call call)
    {
        // Only EIniFileException is caught; any other exception leaves the test. nullopt means the
        // call returned normally, and it compares unequal to every expected message.
        try {
            call();
        } catch (const EIniFileException &error) {
            return error.Message();
        }
        return std::nullopt;
    }

    // Members initialise in declaration order: FPath needs FDir, and FIni needs FPath. FIni is
    // therefore built before SetUp checks the directory and before any file exists.
    QTemporaryDir FDir;
    QString FPath = FDir.filePath(QStringLiteral("Vespera.ini"));
    TIniFile FIni{FPath};
};

TEST_F(TIniFileTest, ReadsCp932AndUtf8FilesWithAndWithoutBom)
{
    // Each case rewrites the same file and reads it through the same FIni, so reads must follow
    // the current bytes and not anything kept from an earlier case.
    const struct { const char *name; QByteArray bytes; QString section; } cases[] = {
        {"cp932", "; " + BirthdayCp932 + "\r\n[Target1]\r\nComment=" + BirthdayCp932 + "\r\n", "Target1"},
        {"utf8", Utf8(u"; 誕生日\n[Target1]\nComment=誕生日\n"), "Target1"},
        {"utf8 bom", "\xEF\xBB\xBF" + Utf8(u"[Target1]\nComment=誕生日\n"), "Target1"},
        // 0x83 0x5D is ゾ in CP932; its second byte is "]" in ASCII.
        {"cp932 trail bracket", "[\x83\x5D\x83\x5D]\nComment=" + BirthdayCp932 + "\n", u"ゾゾ"_s},
    };
    for (const auto &c : cases) {
        Put(c.bytes);
        EXPECT_EQ(FIni.ReadString(c.section, "Comment", "???"), u"誕生日"_s) << c.name;
        EXPECT_TRUE(FIni.SectionExists(c.section)) << c.name;
    }
}

TEST_F(TIniFileTest, WritesKeepTheFilesEncoding)
{
    // Only the value changes; the CP932 comment line comes back byte for byte and the new value is
    // written in CP932, so the file keeps its encoding.
    const QByteArray cp932 = ";" + BirthdayCp932 + "\n[Target1]\nComment=" + BirthdayCp932 + "\n";
    Put(cp932);
    FIni.WriteString("Target1", "Comment", u"試験"_s);
    EXPECT_EQ(Get(), ";" + BirthdayCp932 + "\n[Target1]\nComment=" + ExamCp932 + "\n");

    // A UTF-8 byte order mark survives the rewrite in front of the first line.
    Put("\xEF\xBB\xBF[Window]\nTop=1\n");
    FIni.WriteInteger("Window", "Top", 2);
    EXPECT_EQ(Get(), "\xEF\xBB\xBF[Window]\nTop=2\n");

    // With no file present, a write creates one in UTF-8 with no byte order mark and LF line ends.
    QFile::remove(FPath);
    FIni.WriteString("Target1", "Comment", u"誕生日"_s);
    EXPECT_EQ(Get(), Utf8(u"[Target1]\nComment=誕生日\n"));
}

TEST_F(TIniFileTest, TextThatCp932CannotHoldGoesOnALineOfItsOwnInUtf8)
{
    const QByteArray cp932 = ";" + BirthdayCp932 + "\n[Target1]\nComment=" + BirthdayCp932 + "\n";
    // None of these is expected to fit CP932, yet the rest of the file stays CP932: only the
    // appended section is UTF-8, and both kinds of line read back from the one file.
    for (const QString &text : {u"𠀋"_s, u"😀"_s, u"〜"_s}) {
        Put(cp932);
        FIni.WriteString("Target3", "Comment", text);
        EXPECT_EQ(Get(), cp932 + "[Target3]\nComment=" + text.toUtf8() + "\n");
        EXPECT_EQ(FIni.ReadString("Target3", "Comment", ""), text);
        EXPECT_EQ(FIni.ReadString("Target1", "Comment", ""), u"誕生日"_s);
    }
}

TEST_F(TIniFileTest, ChangesOnlyWhatIsWrittenAndKeepsEveryOtherByte)
{
    // Line ends CRLF; comments, an unknown section, a line that is no key,
    // odd blanks, and no line end after the last line.
    Put("; memo \x92\x61\r\n"
        "\r\n"
        "[Unknown]\r\n"
        " Foo = bar \r\n"
        "not a key\r\n"
        "[Window]\r\n"
        "  top = 5 \r\n"
        "Left=7\r\n"
        "\r\n"
        "; about Common\r\n"
        "[Common]\r\n"
        "ActiveTarget=2");
    // The section name differs in case and the key has blanks around it, yet both match. The
    // rewrite keeps the key as written, leading blanks included, drops the old value's spacing and
    // keeps CRLF.
    FIni.WriteInteger("WINDOW", "Top", 150);
    // A new key goes after the last key of its section, before the blank line and comment that
    // lead into the next section.
    FIni.WriteBool("Window", "MenuHide", true);
    // The last line had no line end, so appending to that section first gives it a CRLF.
    FIni.WriteInteger("Common", "TargetMode", 1);
    // A section that is missing is appended at the end, in the file's CRLF style.
    FIni.WriteString("Target1", "Comment", "x");
    EXPECT_EQ(Get(),
              "; memo \x92\x61\r\n"
              "\r\n"
              "[Unknown]\r\n"
              " Foo = bar \r\n"
              "not a key\r\n"
              "[Window]\r\n"
              "  top =150\r\n"
              "Left=7\r\n"
              "MenuHide=1\r\n"
              "\r\n"
              "; about Common\r\n"
              "[Common]\r\n"
              "ActiveTarget=2\r\n"
              "TargetMode=1\r\n"
              "[Target1]\r\n"
              "Comment=x\r\n");
}

TEST_F(TIniFileTest, SectionExistsOnlyWithAKeyAndNamesMatchIgnoringAsciiCase)
{
    EXPECT_FALSE(FIni.SectionExists("Target1"));  // no file
    // Target2 holds only a blank line, and Target4 only a comment, a line with no '=' and a line
    // with an empty name, so neither counts. Target5 counts because one of its two headers is
    // followed by a key.
    Put("[Target2]\n"
        "\n"
        "[target1]\n"
        "comment = a\n"
        "[Target4]\n"
        "; Comment=commented out\n"
        "not a key\n"
        "=no name\n"
        "[Target5]\n"
        "[Target5]\n"
        "Date=1\n");
    const struct { const char *section; bool exists; } cases[] = {
        {"Target1", true}, {"TARGET1", true}, {"Target2", false},
        {"Target4", false}, {"Target5", true}, {"Target3", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FIni.SectionExists(c.section), c.exists) << c.section;
    // Section and key both match regardless of ASCII case.
    EXPECT_EQ(FIni.ReadString("TARGET1", "COMMENT", "???"), "a");
    // No line under Target4 is a key, so the default comes back.
    EXPECT_EQ(FIni.ReadString("Target4", "Comment", "???"), "???");
}

TEST_F(TIniFileTest, NumbersReadAsTheProgramTruncatesThem)
{
    // Each value is read as a double and truncated with int(); an empty optional means the text is
    // rejected and the default 150 comes back. For example, '-2147483648.9' truncates toward zero
    // to the lowest int. '2147483648' is rejected although a double can hold it, and '1e-400'
    // gives 0 instead of failing.
    const struct { const char *text; std::optional<int> value; } cases[] = {
        {"150", 150}, {"150.9", 150}, {"-0.5", 0}, {"-8", -8}, {"+7", 7},
        {" 7 ", 7}, {"1e3", 1000}, {"1E+2", 100}, {"2.5e-1", 0}, {".5", 0}, {"5.", 5},
        {"2147483647", 2147483647}, {"-2147483648.9", -2147483647 - 1}, {"1e-400", 0},
        {"2147483648", {}}, {"-2147483649", {}}, {"1e300", {}}, {"1e400", {}},
        {"abc", {}}, {"", {}}, {"nan", {}}, {"inf", {}}, {"-inf", {}}, {"0x10", {}},
        {"1,5", {}}, {"1 000", {}}, {".", {}}, {"e3", {}}, {"1e", {}}, {"12abc", {}},
    };
    // One key per case, named by its index, so a failure can be reported with the case's text.
    QByteArray file = "[Window]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "K" + QByteArray::number(qulonglong(i)) + "=" + cases[i].text + "\n";
    Put(file);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double read = FIni.ReadFloat("Window", "K" + QString::number(i), 150.0);
        EXPECT_EQ(int(read), cases[i].value.value_or(150)) << '"' << cases[i].text << '"';
    }
    // ReadFloat itself keeps the fraction; only the int() in the loop above truncates.
    EXPECT_EQ(FIni.ReadFloat("Window", "K1", 0), 150.9);
    EXPECT_EQ(FIni.ReadFloat("Window", "Missing", 210.0), 210.0);
}

TEST_F(TIniFileTest, BooleansAreIntegersAndAnythingElseGivesTheDefault)
{
    // Only whole integer text counts: nonzero is true, zero is false. Anything else gives the
    // fallback, including text beyond the int range. Each row is checked with both fallbacks, so a
    // rejected text cannot pass by happening to match one of them.
    const struct { const char *text; std::optional<bool> value; } cases[] = {
        {"1", true}, {"0", false}, {"2", true}, {"-3", true}, {"+0", false},
        {"yes", {}}, {"", {}}, {"1.5", {}}, {"true", {}}, {"99999999999", {}},
    };
    QByteArray file = "[Window]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        file += "K" + QByteArray::number(qulonglong(i)) + "=" + cases[i].text + "\n";
    Put(file);
    for (size_t i = 0; i < std::size(cases); ++i)
        for (bool fallback : {false, true})
            EXPECT_EQ(FIni.ReadBool("Window", "K" + QString::number(i), fallback),
                      cases[i].value.value_or(fallback)) << '"' << cases[i].text << '"';
}

TEST_F(TIniFileTest, StringsKeepEmptyValuesAndReadBackWhatWasWritten)
{
    // An empty value still makes the key present: it reads as empty rather than as the default.
    Put("[Target2]\nComment=\n");
    EXPECT_EQ(FIni.ReadString("Target2", "Comment", "???"), "");
    EXPECT_EQ(FIni.ReadString("Target2", "Date", "???"), "???");

    // Values the syntax would trim, unquote or take for something else.
    const QString values[] = {
        "", " lead", "trail\t", "\"quoted\"", "'single'", "\"", "\"\"", "a=b", "[x]", ";x",
        u"ゾ]"_s, QString(1000, u'誕'), QString(3000, u'a'), QString("nul") + QChar(0) + "x",
    };
    // Each write replaces the previous value of the same key. Every read therefore proves this
    // exact value round-trips, with its blanks, quotes, '=', brackets, leading ';', embedded NUL
    // or thousands of characters.
    for (const QString &value : values) {
        FIni.WriteString("Target1", "Comment", value);
        EXPECT_EQ(FIni.ReadString("Target1", "Comment", "???"), value) << value.left(20).toStdString();
    }
}

TEST_F(TIniFileTest, RefusesNamesAndValuesThatCannotStandOnOneLine)
{
    // Each message quotes the refused text as given. A line break anywhere is refused; names are
    // also refused here for containing ']' or '=', for being only a blank, or for starting with
    // '[' or ';'.
    const struct { QString section, key, value, message; } cases[] = {
        {"Target1", "Comment", "a\n[Window]\nTop=0", u"'a\n[Window]\nTop=0' には改行を含められません"_s},
        {"Target1", "Comment", "a\rb", u"'a\rb' には改行を含められません"_s},
        {"Target1", "Co\nmment", "a", u"'Co\nmment' には改行を含められません"_s},
        {"Tar\nget1", "Comment", "a", u"'Tar\nget1' には改行を含められません"_s},
        {"Target]1", "Comment", "a", u"'Target]1' は名前に使えません"_s},
        {"Target1", "Top=5", "a", u"'Top=5' は名前に使えません"_s},
        {"Target1", " ", "a", u"' ' は名前に使えません"_s},
        {"Target1", "[x", "a", u"'[x' は名前に使えません"_s},
        {"Target1", ";x", "a", u"';x' は名前に使えません"_s},
    };
    Put("[Target1]\nComment=old\n");
    // The file is compared after every case, so a refused write must throw before it changes
    // anything on disk.
    for (const auto &c : cases) {
        EXPECT_EQ(ErrorOf([&] { FIni.WriteString(c.section, c.key, c.value); }), c.message);
        EXPECT_EQ(Get(), "[Target1]\nComment=old\n");
    }
}

TEST_F(TIniFileTest, AReadOnlyFileIsNeverWritten)
{
    // Holds for root too, which access() would let write anything.
    const QByteArray before = "[Target1]\nComment=old\n";
    Put(before);
    // Only the file becomes read-only; its directory stays writable, so the refusal has to come
    // from the file's own mode.
    ASSERT_EQ(chmod(QFile::encodeName(FPath).constData(), 0444), 0);
    const QString message = FPath + u" に書き込めません"_s;
    EXPECT_EQ(ErrorOf([&] { FIni.WriteString("Target1", "Comment", "new"); }), message);
    EXPECT_EQ(ErrorOf([&] { FIni.WriteInteger("Window", "Top", 1); }), message);
    // EraseSection is refused in the same way even though the section exists and has content to
    // remove.
    EXPECT_EQ(ErrorOf([&] { FIni.EraseSection("Target1"); }), message);
    EXPECT_EQ(Get(), before);
}

TEST_F(TIniFileTest, AnUnwritableDirectoryFailsWithThePathAsGiven)
{
    // A directory that is a regular file refuses even root.
    const QString notADirectory = FDir.filePath("plain");
    // An empty regular file takes the name that the path below uses as a directory, so no file can
    // exist under it.
    Put("", notADirectory);
    std::vector<QString> paths{notADirectory + "/Vespera.ini"};
    const QString readOnlyDir = FDir.filePath("ro");
    if (geteuid() != 0) {  // root writes into any directory, whatever its mode
        ASSERT_TRUE(QDir().mkdir(readOnlyDir));
        Put("[Window]\nTop=1\n", readOnlyDir + "/Vespera.ini");
        // The file inside stays writable; the write is still expected to fail because the
        // directory refuses the new entries that a write creates.
        ASSERT_EQ(chmod(QFile::encodeName(readOnlyDir).constData(), 0555), 0);
        paths.push_back(readOnlyDir + "/Vespera.ini");
    }
    for (const QString &path : paths) {
        const QByteArray before = Get(path);
        TIniFile ini(path);
        // The message carries the path exactly as it was passed to the constructor.
        EXPECT_EQ(ErrorOf([&] { ini.WriteInteger("Window", "Top", 2); }), path + u" に書き込めません"_s);
        EXPECT_EQ(Get(path), before);
    }
    // Gives write permission back so QTemporaryDir can delete the directory. When running as root
    // the directory was never made, and this chmod just fails.
    chmod(QFile::encodeName(readOnlyDir).constData(), 0755);
}

TEST_F(TIniFileTest, WritesReplaceTheFileWholeKeepingModeAndSymlink)
{
    Put("[Window]\nTop=1\n");
    ASSERT_EQ(chmod(QFile::encodeName(FPath).constData(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(FPath).constData(), &before), 0);

    FIni.WriteInteger("Window", "Top", 2);
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(FPath).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file, renamed over the old
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // Only the file and its lock file remain, so no temporary is left behind after the rename.
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"Vespera.ini", "Vespera.ini.lock"}));

    // A link to a file elsewhere stays a link; the target gets the content.
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath("Vespera.ini");
    // Makes a symbolic link in a different directory from its target.
    ASSERT_TRUE(QFile::link(FPath, link));
    TIniFile linked(link);
    linked.WriteInteger("Window", "Top", 3);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Get(), "[Window]\nTop=3\n");
    // Nothing besides the link appears in the link's directory, with System included so broken
    // links would also be listed.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"Vespera.ini"}));

    // A new file gets the usual mode for new files, not a temporary's 0600.
    const QString fresh = elsewhere.filePath("new.ini");
    TIniFile(fresh).WriteBool("Window", "MenuHide", false);
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat created {};
    ASSERT_EQ(stat(QFile::encodeName(fresh).constData(), &created), 0);
    // For example, with a umask of 022 this expects 0644.
    EXPECT_EQ(created.st_mode & 0777, 0666u & ~mask);
}

TEST_F(TIniFileTest, EraseSectionRemovesEveryCopyAndKeepsWhatLeadsToTheNextSection)
{
    // Target2 appears twice in different case. The '; about Window' line directly before [Window]
    // is expected to survive, while '; inside', between Target2's keys, goes with the section.
    Put("[Target2]\n"
        "Comment=a\n"
        "; inside\n"
        "Date=b\n"
        "; about Window\n"
        "[Window]\n"
        "Top=1\n"
        "[target2]\n"
        "Comment=c\n");
    FIni.EraseSection("Target2");
    EXPECT_EQ(Get(), "; about Window\n[Window]\nTop=1\n");
    EXPECT_FALSE(FIni.SectionExists("Target2"));

    // Nothing to erase: the file is not rewritten, a missing one not made.
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(FPath).constData(), &before), 0);
    FIni.EraseSection("Target4");
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(FPath).constData(), &after), 0);
    // The inode is unchanged, so the file was not replaced when no section matched.
    EXPECT_EQ(after.st_ino, before.st_ino);
    TIniFile missing(FDir.filePath("missing.ini"));
    missing.EraseSection("Target1");
    EXPECT_FALSE(QFile::exists(missing.FileName()));
}

TEST_F(TIniFileTest, TwoWritersAtOnceLoseNoKey)
{
    constexpr int KeysEach = 30;
    auto writer = [&](const QString &section) {
        TIniFile ini(FPath);  // each its own object, as two instances would
        for (int i = 0; i < KeysEach; ++i)
            ini.WriteInteger(section, "K" + QString::number(i), i);
    };
    // Both threads write to the same file, each to its own section; a key lost between the two
    // writers would read back as the -1 default.
    std::thread first(writer, QStringLiteral("Target1"));
    std::thread second(writer, QStringLiteral("Target2"));
    first.join();
    second.join();
    for (const char *section : {"Target1", "Target2"})
        for (int i = 0; i < KeysEach; ++i)
            EXPECT_EQ(FIni.ReadFloat(section, "K" + QString::number(i), -1), i) << section << i;
}

} // namespace
