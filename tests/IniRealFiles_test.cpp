// The settings file against the files and folders users really have: other
// kinds of files in its place, UTF-16 and UTF-32 files, huge files, a lock
// held by another process, another owner, a folder the user may not write
// to, leftovers of killed writers, directories named in bytes that are not
// UTF-8, and edits that put the file's times back.

#include "platform/errors/Exception.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativeFileName.h"
#include "platform/ini/TIniFile.h"
#include "platform/ini/TextCodec.h"
#include "tests/support/ChildProcess.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr uid_t Nobody = 65534;

QString CannotWrite(const QString &path)
{
    return DisplayFileName(EncodeFileName(path)) + u" に書き込めません"_s;
}

template <class Call>
std::optional<QString> ErrorOf(Call call)
{
    try {
        call();
    } catch (const EIniFileException &error) {
        return error.Message();
    }
    return std::nullopt;
}

class IniRealFiles : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    // Qt cannot remove what it cannot name (directories in bytes that are not UTF-8).
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(EncodeFileName(FDir.path()).toStdString(), ignored);
    }

    QByteArray Native(const QString &name = u"Vespera.ini"_s) const
    {
        return EncodeFileName(FDir.filePath(name));
    }
    QString Path(const QString &name = u"Vespera.ini"_s) const { return FDir.filePath(name); }

    static void Put(const QByteArray &path, const QByteArray &bytes)
    {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    static QByteArray Get(const QByteArray &path)
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return "<missing>";
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t count; (count = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, count);
        ::close(fd);
        return bytes;
    }
    static struct stat StatusOf(const QByteArray &path)
    {
        struct stat status {};
        EXPECT_EQ(::lstat(path.constData(), &status), 0) << path.constData();
        return status;
    }
    static bool SameTime(const timespec &a, const timespec &b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
    // A moment well after the file's last change, when it counts as settled.
    static std::chrono::system_clock::time_point Later(const struct stat &status)
    {
        return std::chrono::system_clock::from_time_t(status.st_ctim.tv_sec) + std::chrono::minutes(1);
    }
    QStringList Entries() const
    {
        return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir FDir;
};

TEST_F(IniRealFiles, AnythingButARegularFileReadsAsMissingAndIsNeverWritten)
{
    // A FIFO would block the open for good; a device would be read and
    // written for real; a directory cannot be either.
    ASSERT_EQ(::mkfifo(Native("fifo").constData(), 0644), 0);
    ASSERT_EQ(::mkdir(Native("directory").constData(), 0755), 0);
    ASSERT_EQ(::symlink("/dev/null", Native("device").constData()), 0);
    for (const QString &name : {u"fifo"_s, u"directory"_s, u"device"_s}) {
        TIniFile ini(Path(name));
        EXPECT_EQ(ini.ReadString("Window", "Top", "default"), "default") << name.toStdString();
        EXPECT_FALSE(ini.SectionExists("Window"));
        EXPECT_EQ(ErrorOf([&] { ini.WriteInteger("Window", "Top", 1); }), CannotWrite(Path(name)));
        EXPECT_EQ(ErrorOf([&] { ini.EraseSection("Window"); }), std::nullopt);  // there is nothing to erase
    }
    EXPECT_TRUE(S_ISFIFO(StatusOf(Native("fifo")).st_mode));
    EXPECT_TRUE(S_ISDIR(StatusOf(Native("directory")).st_mode));
    EXPECT_TRUE(S_ISLNK(StatusOf(Native("device")).st_mode));
    EXPECT_EQ(Entries(), QStringList({"device", "directory", "fifo"}));  // no lock or temporary file
}

TEST_F(IniRealFiles, Utf16FilesAreReadAndWrittenInTheirOwnEncodingAndUtf32IsNeverWritten)
{
    for (const TextEncoding encoding : {TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
        TextCodec codec(encoding);
        const QByteArray bom = encoding == TextEncoding::Utf16Le ? "\xFF\xFE" : "\xFE\xFF";
        Put(Native(), bom + *codec.Encode(u"[Target1]\r\nComment=誕生日のお祝い\r\n"_s));
        TIniFile ini(Path());
        EXPECT_EQ(ini.ReadString("Target1", "Comment", "???"), u"誕生日のお祝い"_s);
        ini.WriteString("Target1", "Comment", u"テスト試験"_s);
        ini.WriteInteger("Window", "Top", 150);
        EXPECT_EQ(Get(Native()), bom + *codec.Encode(u"[Target1]\r\nComment=テスト試験\r\n[Window]\r\nTop=150\r\n"_s));
    }

    const QByteArray utf32("\xFF\xFE\0\0[\0\0\0W\0\0\0]\0\0\0\n\0\0\0T\0\0\0=\0\0\0" "1\0\0\0\n\0\0\0", 36);
    Put(Native(), utf32);
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadFloat("W", "T", 150), 150);
    EXPECT_EQ(ErrorOf([&] { ini.WriteInteger("W", "T", 2); }), CannotWrite(Path()));
    EXPECT_EQ(Get(Native()), utf32);
}

TEST_F(IniRealFiles, AFileAbove16MiBReadsAsMissingAndIsNeverWritten)
{
    constexpr off_t Limit = 16 * 1024 * 1024;
    for (const off_t size : {Limit, Limit + 1}) {
        // Sparse: the settings, then zero bytes up to the size.
        Put(Native(), "[Window]\nTop=5\n");
        ASSERT_EQ(::truncate(Native().constData(), size), 0);
        TIniFile ini(Path());
        EXPECT_EQ(ini.ReadFloat("Window", "Top", 150), size == Limit ? 5 : 150) << size;
    }
    const struct stat before = StatusOf(Native());
    TIniFile ini(Path());
    EXPECT_EQ(ErrorOf([&] { ini.WriteInteger("Window", "Top", 1); }), CannotWrite(Path()));
    const struct stat after = StatusOf(Native());
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_blocks, before.st_blocks);  // not written out in full

    // A write that would take a file past the limit is refused as well.
    Put(Native(), "[Window]\nTop=5\n");
    ASSERT_EQ(::truncate(Native().constData(), Limit - 2), 0);
    EXPECT_EQ(ErrorOf([&] { ini.WriteString("Window", "Left", "200"); }), CannotWrite(Path()));
    EXPECT_EQ(StatusOf(Native()).st_size, Limit - 2);
}

TEST_F(IniRealFiles, ALockHeldByAnotherProcessFailsTheWriteAfterABoundedWait)
{
    Put(Native(), "[Window]\nTop=5\n");
    ChildProcess holder({QStringLiteral(INI_WRITER_CHILD), u"hold"_s, Path(u"Vespera.ini.lock"_s)}, true);
    ASSERT_TRUE(holder.Started());
    QByteArray line;
    ASSERT_TRUE(holder.ReadLine(line));
    ASSERT_EQ(line, "locked");

    TIniFile ini(Path());
    EXPECT_EQ(ErrorOf([&] { ini.WriteInteger("Window", "Top", 1); }), CannotWrite(Path()));
    EXPECT_EQ(Get(Native()), "[Window]\nTop=5\n");
    EXPECT_EQ(ini.ReadFloat("Window", "Top", 150), 5);  // reads take no lock

    holder.Release();
    ASSERT_EQ(holder.Wait(), 0);
    ini.WriteInteger("Window", "Top", 1);
    EXPECT_EQ(Get(Native()), "[Window]\nTop=1\n");
}

TEST_F(IniRealFiles, AWriteKeepsTheOwnerGroupAndModeAndTheLockFileTakesThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    Put(Native(), "[Window]\nTop=5\n");
    ASSERT_EQ(::chown(Native().constData(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(Native().constData(), 0664), 0);
    const ino_t before = StatusOf(Native()).st_ino;

    TIniFile(Path()).WriteInteger("Window", "Top", 1);  // as root
    const struct stat after = StatusOf(Native());
    EXPECT_NE(after.st_ino, before);  // replaced whole
    EXPECT_EQ(after.st_uid, Nobody);
    EXPECT_EQ(after.st_gid, Nobody);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    const struct stat lock = StatusOf(Native(u"Vespera.ini.lock"_s));
    EXPECT_EQ(lock.st_uid, Nobody);
    EXPECT_EQ(lock.st_gid, Nobody);
    EXPECT_EQ(lock.st_mode & 07777, 0664u);
    EXPECT_EQ(Get(Native()), "[Window]\nTop=1\n");
}

// Root ignores permissions, so the user runs in a child process.
TEST_F(IniRealFiles, AWritableFileInAFolderThatIsNotIsWrittenInPlaceWithoutALock)
{
    const bool root = ::geteuid() == 0;
    // The child runs a copy of the helper from a place that user can reach.
    const QByteArray child = Native(u"child"_s);
    std::filesystem::copy_file(INI_WRITER_CHILD, child.toStdString());
    const QByteArray folder = Native(u"folder"_s);
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray settings = folder + "/Vespera.ini";
    Put(settings, "; kept\n[Window]\nTop=5\n");
    if (root) {
        ASSERT_EQ(::chmod(EncodeFileName(FDir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(settings.constData(), Nobody, Nobody), 0);
    } else {
        ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    }
    const ino_t before = StatusOf(settings).st_ino;

    QStringList command{DecodeFileName(child), u"write"_s, DecodeFileName(settings), u"Window"_s, u"Top"_s, u"1"_s};
    if (root)
        command = QStringList{u"/usr/bin/setpriv"_s, u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s} + command;
    ChildProcess writer(command);
    ASSERT_TRUE(writer.Started());
    const QByteArray output = writer.ReadAll();
    const int status = writer.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << output.constData();

    EXPECT_EQ(Get(settings), "; kept\n[Window]\nTop=1\n");
    const struct stat after = StatusOf(settings);
    EXPECT_EQ(after.st_ino, before);
    EXPECT_EQ(after.st_uid, root ? Nobody : ::geteuid());
    EXPECT_EQ(QDir(DecodeFileName(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Vespera.ini"_s});
    ::chmod(folder.constData(), 0755);
}

TEST_F(IniRealFiles, LeftoversOfKilledWritersGoAtTheNextWriteAndAUsersFilesStay)
{
    Put(Native(), "[Window]\nTop=5\n");
    // What a writer killed before its rename leaves, and files of the user's
    // own that only look alike.
    Put(Native(u".Vespera.ini.vespera-save-Ab3dE9"_s), "[Window]\nTop=4\n");
    Put(Native(u"Vespera.ini.Ab3dE9"_s), "user's");
    Put(Native(u".Vespera.ini.vespera-save-notours"_s), "user's");
    Put(Native(u".Other.ini.vespera-save-Ab3dE9"_s), "another file's");
    TIniFile(Path()).WriteInteger("Window", "Top", 1);
    EXPECT_EQ(Entries(), QStringList({".Other.ini.vespera-save-Ab3dE9", ".Vespera.ini.vespera-save-notours",
                                      "Vespera.ini", "Vespera.ini.Ab3dE9", "Vespera.ini.lock"}));
}

TEST_F(IniRealFiles, TheExecutablesDirectoryIsFoundWhateverBytesItsNameHolds)
{
    const QByteArray root = EncodeFileName(FDir.path());
    for (const QByteArray &directory : {root + "/caf\xE9", root + "/\x83\x65\x83\x58\x83\x67"}) {  // Latin-1, Shift-JIS
        SCOPED_TRACE(directory.toHex(' ').toStdString());
        ASSERT_EQ(::mkdir(directory.constData(), 0755), 0);
        const QByteArray executable = directory + "/Vespera";
        std::filesystem::copy_file(INI_WRITER_CHILD, executable.toStdString());
        // Started through a link elsewhere, as a launcher on the PATH is.
        const QByteArray link = root + "/launcher";
        ::unlink(link.constData());
        ASSERT_EQ(::symlink(executable.constData(), link.constData()), 0);

        ChildProcess child({DecodeFileName(link), u"beside"_s, u"Target1"_s, u"Comment"_s, u"誕生日"_s});
        ASSERT_TRUE(child.Started());
        QByteArray reported;
        ASSERT_TRUE(child.ReadLine(reported));
        EXPECT_EQ(child.Wait(), 0);
        EXPECT_EQ(reported, directory + "/");
        EXPECT_EQ(Get(directory + "/Vespera.ini"), QStringLiteral("[Target1]\nComment=誕生日\n").toUtf8());
    }
    EXPECT_FALSE(QFile::exists(FDir.filePath(u"Vespera.ini"_s)));
}

TEST_F(IniRealFiles, ANameInAnyBytesIsUsedAsItStandsAndARelativeOneNever)
{
    const QByteArray directory = EncodeFileName(FDir.path()) + "/caf\xE9";
    ASSERT_EQ(::mkdir(directory.constData(), 0755), 0);
    const QString path = DecodeFileName(directory + "/Vespera.ini");
    TIniFile ini(path);
    ini.WriteInteger("Window", "Top", 7);
    EXPECT_EQ(Get(directory + "/Vespera.ini"), "[Window]\nTop=7\n");
    EXPECT_EQ(ini.ReadFloat("Window", "Top", 150), 7);
    // A refused write names the folder as well as it can: here the folder
    // itself, which is no file to write.
    EXPECT_EQ(ErrorOf([&] { TIniFile(DecodeFileName(directory)).WriteInteger("Window", "Left", 1); }),
              FDir.path() + u"/caf\\xE9 に書き込めません"_s);

    // An executable whose directory is unknown has a settings name without
    // one: never the file that the working directory happens to hold.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    Put("Vespera.ini", "[Window]\nTop=9\n");
    TIniFile relative(u"Vespera.ini"_s);
    EXPECT_EQ(relative.ReadFloat("Window", "Top", 150), 150);
    EXPECT_EQ(ErrorOf([&] { relative.WriteInteger("Window", "Top", 1); }), u"Vespera.ini に書き込めません"_s);
    EXPECT_EQ(Get("Vespera.ini"), "[Window]\nTop=9\n");
    QDir::setCurrent(current);
}

TEST_F(IniRealFiles, AnEditOfTheSameSizeIsSeenEvenWithItsModificationTimeSetBack)
{
    Put(Native(), "[Window]\nTop=5\n");
    const struct stat before = StatusOf(Native());
    // Long after the file's last change: its stamp alone tells whether it
    // changed, and nothing compares its bytes.
    const ScopedReplacement<FileAgeClock> later(FileAgeClockSeam(), [&] { return Later(before); });
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadFloat("Window", "Top", 150), 5);
    // The same inode and size and modification time: only the change time,
    // which no program can set, tells the versions apart.
    const int fd = ::open(Native().constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "6", 1, 13), 1);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    // Within one tick of a coarse file-system clock the change time stays
    // as well; set the times again until that tick has passed.
    do
        ASSERT_EQ(::futimens(fd, times), 0);
    while (SameTime(StatusOf(Native()).st_ctim, before.st_ctim));
    ::close(fd);
    EXPECT_EQ(ini.ReadFloat("Window", "Top", 150), 6);
}

TEST_F(IniRealFiles, ASettledFileIsReadOnceAndAFreshOneAtEveryRead)
{
    Put(Native(), "[Window]\nTop=5\nLeft=7\n");
    const struct stat written = StatusOf(Native());
    // Whether the file was opened since the last call, as the kernel reports
    // it (it folds repeated events that nobody has taken yet into one).
    const FileDescriptor watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_GE(watch.Get(), 0);
    ASSERT_GE(::inotify_add_watch(watch.Get(), Native().constData(), IN_OPEN), 0);
    const auto opened = [&] {
        bool any = false;
        char events[16 * sizeof(inotify_event)];
        while (::read(watch.Get(), events, sizeof events) > 0)
            any = true;
        return any;
    };

    // Changed just now: an edit within the same tick could keep every time,
    // so each read reads the file.
    bool settled = false;
    const ScopedReplacement<FileAgeClock> clock(FileAgeClockSeam(), [&] {
        return settled ? Later(written) : std::chrono::system_clock::from_time_t(written.st_ctim.tv_sec);
    });
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadFloat("Window", "Top", 150), 5);
    EXPECT_TRUE(opened());
    EXPECT_EQ(ini.ReadFloat("Window", "Left", 150), 7);
    EXPECT_TRUE(opened());

    // Once a read has found it settled, its stamp tells that it is the same
    // and the reads after are served from that read.
    settled = true;
    EXPECT_EQ(ini.ReadFloat("Window", "Top", 150), 5);
    opened();
    EXPECT_EQ(ini.ReadFloat("Window", "Left", 150), 7);
    EXPECT_TRUE(ini.SectionExists("Window"));
    EXPECT_FALSE(opened());
}

} // namespace
