// Writes that the file system refuses for real (a full disk, a read-only file
// system, a file size limit) report "<path> に書き込めません" and leave the
// settings file exactly as it was.

#include "platform/errors/Exception.h"
#include "platform/ini/TIniFile.h"
#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>

namespace {

// CRLF, a comment and Japanese text: a rewrite cut short would show.
const QByteArray Original = QStringLiteral("; 手で書いた行\r\n[Target1]\r\nComment=誕生日\r\nDate=2000/4/1 0:0:0\r\n"
                                           "[Window]\r\nTop=150\r\n")
                                .toUtf8();

QString CannotWrite(const QString &path)
{
    return path + QStringLiteral(" に書き込めません");
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The files a failed write may leave: none but the settings file and a lock.
QStringList FilesBesides(const QString &directory)
{
    QStringList files = QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".lock")); });
    return files;
}

// ---- File size limit: a child process whose write() fails with EFBIG ----

struct LimitedCase
{
    const char *Name;
    int MaxBytes;  // below the size of the file that the operation would write
    QStringList Operation;
};

void PrintTo(const LimitedCase &limited, std::ostream *out)
{
    *out << limited.Name;
}

class IniFileSizeLimit : public testing::TestWithParam<LimitedCase>
{
};

TEST_P(IniFileSizeLimit, FailingWriteReportsAndKeepsTheFile)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath(QStringLiteral("Vespera.ini"));
    WriteFile(path, Original);

    ChildProcess child(QStringList{QStringLiteral(INI_WRITER_CHILD), QStringLiteral("limited"), path,
                                   QString::number(GetParam().MaxBytes)}
                       + GetParam().Operation);
    ASSERT_TRUE(child.Started());
    const QByteArray output = child.ReadAll();
    const int status = child.Wait();

    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the write did not fail";
    EXPECT_EQ(QString::fromUtf8(output).trimmed(), CannotWrite(path));
    EXPECT_EQ(Contents(path), Original);
    EXPECT_EQ(FilesBesides(directory.path()), QStringList{QStringLiteral("Vespera.ini")});
}

INSTANTIATE_TEST_SUITE_P(
    Operations, IniFileSizeLimit,
    testing::Values(
        LimitedCase{"LongerValue", int(Original.size()) + 8,
                    {QStringLiteral("string"), QStringLiteral("Target1"), QStringLiteral("Comment"),
                     QString(200, u'長')}},
        LimitedCase{"NewSection", int(Original.size()),
                    {QStringLiteral("integer"), QStringLiteral("Common"), QStringLiteral("ActiveTarget"),
                     QStringLiteral("3")}},
        LimitedCase{"EraseSection", 16, {QStringLiteral("erase"), QStringLiteral("Window")}}),
    [](const testing::TestParamInfo<LimitedCase> &info) { return std::string(info.param.Name); });

// ---- A small tmpfs: full, then read-only ----

// A 64 KB tmpfs mounted over a temporary directory for as long as this lives.
// Mounting needs privileges that a test may not have: then the cases skip.
class SmallFileSystem : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDirectory.isValid());
        if (mount("tmpfs", Root().constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        FMounted = true;
        WriteFile(Path(), Original);
    }
    void TearDown() override
    {
        if (FMounted)
            umount2(Root().constData(), MNT_DETACH);
    }

    QByteArray Root() const { return QFile::encodeName(FDirectory.path()); }
    QString Path() const { return FDirectory.filePath(QStringLiteral("Vespera.ini")); }

    void Fill() const
    {
        QFile filler(FDirectory.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        for (int blocks = 0; filler.write(block) == block.size(); ++blocks)
            ASSERT_LT(blocks, 64) << "the file system does not fill";
    }

    void MakeReadOnly() const
    {
        ASSERT_EQ(mount("tmpfs", Root().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
            << std::strerror(errno);
    }

    // Every kind of write fails with the message and leaves the file as it was.
    void ExpectEveryWriteRefused() const
    {
        const std::pair<const char *, std::function<void(TIniFile &)>> operations[] = {
            {"WriteString", [](TIniFile &ini) { ini.WriteString("Target1", "Comment", QString(100, u'x')); }},
            {"WriteInteger", [](TIniFile &ini) { ini.WriteInteger("Common", "ActiveTarget", 3); }},
            {"WriteBool", [](TIniFile &ini) { ini.WriteBool("Window", "MenuHide", true); }},
            {"EraseSection", [](TIniFile &ini) { ini.EraseSection("Target1"); }},
        };
        for (const auto &[name, operation] : operations) {
            TIniFile ini(Path());
            try {
                operation(ini);
                ADD_FAILURE() << name << " succeeded";
            } catch (const EIniFileException &error) {
                EXPECT_EQ(error.Message(), CannotWrite(Path())) << name;
            }
            EXPECT_EQ(Contents(Path()), Original) << name;
        }
    }

private:
    QTemporaryDir FDirectory;
    bool FMounted = false;
};

TEST_F(SmallFileSystem, FullDiskRefusesWritesAndKeepsTheFile)
{
    Fill();
    ExpectEveryWriteRefused();
    QStringList files = FilesBesides(QString::fromLocal8Bit(Root()));
    files.removeOne(QStringLiteral("filler"));
    EXPECT_EQ(files, QStringList{QStringLiteral("Vespera.ini")});
}

TEST_F(SmallFileSystem, ReadOnlyFileSystemRefusesWritesAndKeepsTheFile)
{
    MakeReadOnly();
    ExpectEveryWriteRefused();
}

}  // namespace
