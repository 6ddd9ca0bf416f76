#include "platform/ShellDrives.h"

#include "support/TemporaryDrives.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QByteArray MountLine(int id, const QByteArray &point, const QByteArray &type, const QByteArray &source)
{
    return QByteArray::number(id) + " 1 8:1 / " + point + " rw,relatime shared:1 - " + type + ' ' + source + " rw\n";
}

TEST(ShellDrives, MountTableGivesCForTheRootAndLettersToRealFileSystemsInMountPointOrder)
{
    // Labels: a link named after the label (udev escapes a space as \x20)
    // pointing at the device.
    QTemporaryDir labels;
    const QByteArray device = QFile::encodeName(labels.path()) + "/sdb1";
    QFile(QFile::decodeName(device)).open(QIODevice::WriteOnly);
    ASSERT_EQ(::symlink(device.constData(), (QFile::encodeName(labels.path()) + "/My\\x20Disk").constData()), 0);

    const QByteArray table = MountLine(1, "/", "overlay", "overlay")  // the root counts whatever its type
                             + MountLine(2, "/proc", "proc", "proc")
                             + MountLine(3, "/mnt/usb\\040stick", "vfat", device)
                             + MountLine(4, "/dev/shm", "tmpfs", "shm")
                             + MountLine(5, "/home", "ext4", "/dev/sda2")
                             + MountLine(6, "/sys/fs/cgroup", "cgroup2", "cgroup")
                             + MountLine(7, "/data", "xfs", "/dev/sdc1")
                             + MountLine(8, "/home", "ext4", "/dev/sda3")  // mounted over: one drive
                             + MountLine(9, "/snap/core/1", "squashfs", "/dev/loop0")
                             + MountLine(10, device, "ext4", "/dev/sda1")  // a file mounted over a file
                             + "malformed line\n";

    const std::vector<ShellDrive> drives = DrivesFromMountInfo(table, QFile::encodeName(labels.path()));
    ASSERT_EQ(drives.size(), 4u);
    const std::pair<char, QByteArray> expected[] = {{'C', "/"}, {'D', "/data"}, {'E', "/home"}, {'F', "/mnt/usb stick"}};
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].Letter, expected[i].first);
        EXPECT_EQ(drives[i].RootPath, expected[i].second);
    }
    EXPECT_EQ(drives[3].Label, QStringLiteral("My Disk"));
    EXPECT_TRUE(drives[0].Label.isEmpty());
}

TEST(ShellDrives, LettersStopAtZ)
{
    QByteArray table = MountLine(1, "/", "ext4", "/dev/sda1");
    for (int i = 0; i < 40; ++i)
        table += MountLine(i + 2, "/m/" + QByteArray::number(100 + i), "ext4", "/dev/x");
    const std::vector<ShellDrive> drives = DrivesFromMountInfo(table, "/nonexistent");
    ASSERT_EQ(drives.size(), 24u);  // C to Z
    EXPECT_EQ(drives.back().Letter, 'Z');
    EXPECT_EQ(drives.back().RootPath, "/m/122");
}

TEST(ShellDrives, TheLongestRootPrefixNamesAPathsDrive)
{
    TemporaryDrives drives(1);
    const QByteArray nested = drives.MakeFolders({"inner"});
    drives.Table.push_back(ShellDrive{'D', nested, QString()});
    const QByteArray root = drives.Root();

    EXPECT_EQ(DriveLetterOfPath(root), 'C');
    EXPECT_EQ(DriveLetterOfPath(root + "/other"), 'C');
    EXPECT_EQ(DriveLetterOfPath(nested + "/deeper"), 'D');
    EXPECT_EQ(DriveLetterOfPath(nested + "x"), 'C');  // a longer name is no child
    EXPECT_EQ(DriveLetterOfPath("/elsewhere"), 0);

    const QString previous = QDir::currentPath();
    QDir::setCurrent(QFile::decodeName(nested));
    EXPECT_EQ(CurrentDriveLetter(), 'D');
    QDir::setCurrent(QStringLiteral("/"));
    EXPECT_EQ(CurrentDriveLetter(), 0);
    QDir::setCurrent(previous);

    EXPECT_EQ(ResolveDrivePath("d:\\a\\b"), nested + "/a/b");
    EXPECT_EQ(ResolveDrivePath("C:/"), root);
    EXPECT_EQ(ResolveDrivePath("Q:\\"), QByteArray());
    EXPECT_EQ(ResolveDrivePath("/as/is"), "/as/is");
    EXPECT_EQ(LogicalDriveRoots(), (std::vector<QByteArray>{"C:\\", "D:\\"}));
}

TEST(ShellDrives, TheMountedTableStartsWithTheSystemRoot)
{
    const std::vector<ShellDrive> drives = ShellDriveTable();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().Letter, 'C');
    EXPECT_EQ(drives.front().RootPath, "/");
}

} // namespace
