/*
 * Checks how mount tables become lettered drives: C is the root file system, user mounts take D
 * onward, and system, folder-bind, hidden and malformed entries take none. ScriptedMountTable
 * supplies mount and fstab text to the drive functions and counts its reads, so the tests can
 * check that the table is cached and reread only after a change. A letter stays tied to one device
 * at one mount point for the life of the table, a removed drive's letter is not handed out again,
 * and labels, including a label two drives share, name the drives. One test runs in a child
 * process with a mount namespace of its own to check the kernel's table and its change reports.
 */
#include "platform/shell/MountTable.h"
#include "platform/shell/MountTableSource.h"
#include "platform/shell/ShellDrives.h"
#include "platform/shell/ShellFolder.h"

#include "support/ChildTestRun.h"
#include "support/ScriptedMountTable.h"
#include "support/TemporaryDrives.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using Mounts = ScriptedMountTable;

// Letter and root of each drive in the table's order, so a whole table can be compared at once.
std::vector<std::pair<char, QByteArray>> LettersAndRoots()
{
    std::vector<std::pair<char, QByteArray>> drives;
    for (const ShellDrive &drive : ShellDriveTable())
        drives.emplace_back(drive.Letter, drive.RootPath);
    return drives;
}

TEST(ShellDrives, TheUserMountsAreDrivesTheSystemsAreNot)
{
    // Each case adds one mount line, with optional fstab text, after the root, and says whether it
    // becomes drive D, of which kind and at which root.
    struct Case
    {
        const char *Name;
        QByteArray Line;
        QByteArray FsTab;
        bool Drive;
        ShellDriveKind Kind;
        QByteArray RootPath;
    };
    using enum ShellDriveKind;
    // The escaped blank shows that \040 in a mount point becomes a space, the x-gvfs cases show
    // that fstab options override the choice made by place, and a btrfs subvolume counts as a
    // drive while a bind of a folder does not.
    const Case cases[] = {
        {"removable media", Mounts::Line("/media/user/USB", "vfat", "/dev/sdb1"), {}, true, Removable, "/media/user/USB"},
        {"removable media of the session", Mounts::Line("/run/media/user/Disk", "ext4", "/dev/sdc1"), {}, true, Removable, "/run/media/user/Disk"},
        {"an escaped blank", Mounts::Line("/mnt/usb\\040stick", "exfat", "/dev/sdd1"), {}, true, Removable, "/mnt/usb stick"},
        {"a disk below the home folder", Mounts::Line("/home/user/disk", "ext4", "/dev/sde1"), {}, true, Fixed, "/home/user/disk"},
        {"NFS", Mounts::Line("/mnt/nas", "nfs4", "server:/export"), {}, true, Network, "/mnt/nas"},
        {"sshfs", Mounts::Line("/home/user/remote", "fuse.sshfs", "user@host:/"), {}, true, Network, "/home/user/remote"},
        {"a btrfs subvolume", Mounts::Line("/media/user/pool", "btrfs", "/dev/sdf1", "/@data", "rw,subvol=/@data"), {}, true, Removable, "/media/user/pool"},
        {"x-gvfs-show elsewhere", Mounts::Line("/data", "xfs", "/dev/sdg1"), "/dev/sdg1 /data xfs defaults,x-gvfs-show 0 2\n", true, Fixed, "/data"},
        {"x-gvfs-hide", Mounts::Line("/media/user/quiet", "ext4", "/dev/sdh1"), "# comment\nUUID=1 /media/user/quiet ext4 x-gvfs-hide 0 2\n", false, Fixed, {}},
        {"a bind mount of a folder", Mounts::Line("/media/user/bound", "ext4", "/dev/sda1", "/srv/share"), {}, false, Fixed, {}},
        {"/boot", Mounts::Line("/boot", "ext4", "/dev/sda2"), {}, false, Fixed, {}},
        {"/boot/efi", Mounts::Line("/boot/efi", "vfat", "/dev/sda3"), {}, false, Fixed, {}},
        {"another system mount", Mounts::Line("/var", "ext4", "/dev/sda4"), {}, false, Fixed, {}},
        {"a snap", Mounts::Line("/snap/core/1", "squashfs", "/dev/loop0"), {}, false, Fixed, {}},
        {"a name that only begins like /mnt", Mounts::Line("/mntdata", "ext4", "/dev/sdj1"), {}, false, Fixed, {}},
        {"a tmpfs under /mnt", Mounts::Line("/mnt/scratch", "tmpfs", "tmpfs"), {}, false, Fixed, {}},
        {"proc", Mounts::Line("/proc", "proc", "proc"), {}, false, Fixed, {}},
        {"the home folder itself", Mounts::Line("/home/user", "ext4", "/dev/sda5"), {}, false, Fixed, {}},
        {"inside a hidden folder", Mounts::Line("/home/user/.cache/disk", "ext4", "/dev/sdi1"), {}, false, Fixed, {}},
        {"a malformed line", "1 2 3\n", {}, false, Fixed, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Mounts table;
        // The root is C whatever its type; here it is a container's overlay.
        table.SetMounts(Mounts::Line("/", "overlay", "overlay") + c.Line, c.FsTab);
        const std::vector<ShellDrive> drives = ShellDriveTable();
        // With the root always present, a user mount makes exactly two drives and anything else
        // leaves C alone.
        ASSERT_EQ(drives.size(), c.Drive ? 2u : 1u);
        EXPECT_EQ(drives[0].Letter, 'C');
        EXPECT_EQ(drives[0].RootPath, "/");
        if (c.Drive) {
            EXPECT_EQ(drives[1].Letter, 'D');
            EXPECT_EQ(drives[1].RootPath, c.RootPath);
            EXPECT_EQ(drives[1].Kind, c.Kind);
        }
    }
}

TEST(ShellDrives, ALetterNamesOneMountForTheLifeOfTheTable)
{
    Mounts table;
    const QByteArray root = Mounts::RootLine();
    const QByteArray a = Mounts::Line("/media/user/a", "ext4", "/dev/sdb1");
    const QByteArray c = Mounts::Line("/media/user/c", "ext4", "/dev/sdc1");
    const QByteArray e = Mounts::Line("/media/user/e", "ext4", "/dev/sde1");
    table.SetMounts(root + e + a + c);  // the first read goes by mount point
    // Letters follow the sorted mount points and not the order of the lines: e, a and c, given in
    // that order, become F, D and E.
    EXPECT_EQ(LettersAndRoots(), (std::vector<std::pair<char, QByteArray>>{
                                     {'C', "/"}, {'D', "/media/user/a"}, {'E', "/media/user/c"}, {'F', "/media/user/e"}}));

    // A mount that sorts before E's takes the next free letter; E stays.
    const QByteArray b = Mounts::Line("/media/user/b", "ext4", "/dev/sdf1");
    // b is new, so it takes G, the first letter after all those handed out, instead of shifting c
    // and e.
    table.SetMounts(root + a + b + c + e);
    // A path resolves by its letter's root, with the backslashes after it turned into slashes.
    EXPECT_EQ(ResolveDrivePath("E:\\x"), "/media/user/c/x");
    EXPECT_EQ(ResolveDrivePath("G:\\"), "/media/user/b");

    // A removed mount leaves its letter unused; the next new one gets H.
    const QByteArray d = Mounts::Line("/media/user/d", "ext4", "/dev/sdg1");
    table.SetMounts(root + a + b + d + e);
    EXPECT_EQ(LettersAndRoots(), (std::vector<std::pair<char, QByteArray>>{
                                     {'C', "/"}, {'D', "/media/user/a"}, {'F', "/media/user/e"},
                                     {'G', "/media/user/b"}, {'H', "/media/user/d"}}));
    // The removed mount's letter E resolves to nothing and is not given to another mount.
    EXPECT_EQ(ResolveDrivePath("E:\\"), QByteArray());

    // The same device at the same place gets its letter back; another device
    // mounted there is another drive.
    table.SetMounts(root + a + b + c + d + e);
    // c comes back on /dev/sdc1 at the same place, so it is recognised by device and mount point
    // and regains E.
    EXPECT_EQ(ResolveDrivePath("E:\\"), "/media/user/c");
    table.SetMounts(root + a + b + d + e + Mounts::Line("/media/user/c", "ext4", "/dev/sdz9"));
    // A different device at /media/user/c counts as a new drive and takes I, the letter after H.
    EXPECT_EQ(DriveLetterOfPath("/media/user/c/file"), 'I');
}

TEST(ShellDrives, LettersStopAtZ)
{
    Mounts table;
    QByteArray lines = Mounts::RootLine();
    // Forty mounts but only 24 letters: C is the root, /mnt/100 to /mnt/122 take the 23 letters D
    // to Z, and the other mounts get none.
    for (int i = 0; i < 40; ++i)
        lines += Mounts::Line("/mnt/" + QByteArray::number(100 + i), "ext4", "/dev/x" + QByteArray::number(i));
    table.SetMounts(lines);
    const std::vector<ShellDrive> drives = ShellDriveTable();
    ASSERT_EQ(drives.size(), 24u);  // C to Z
    EXPECT_EQ(drives.back().Letter, 'Z');
    EXPECT_EQ(drives.back().RootPath, "/mnt/122");
}

TEST(ShellDrives, TheTableIsReadOnceAndAgainOnlyAfterAChange)
{
    Mounts table;
    table.SetMounts(Mounts::RootLine() + Mounts::Line("/media/user/usb", "vfat", "/dev/sdb1"));
    // Lookups through each entry point, namely roots, the letter of a path, resolution and shell
    // parsing, must all use the one cached read.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(LogicalDriveRoots().size(), 2u);
        EXPECT_EQ(DriveLetterOfPath("/media/user/usb/a"), 'D');
        EXPECT_EQ(ResolveDrivePath("D:\\a"), "/media/user/usb/a");
        EXPECT_TRUE(ShellFolder::Desktop().ParseDisplayName("D:\\"));
    }
    // One read for twenty lookups shows the table is kept until the source reports a change.
    EXPECT_EQ(table.Reads(), 1);

    // The new lines count as a change, so the next lookup rereads, and the USB path now falls
    // under the root, C.
    table.SetMounts(Mounts::RootLine());
    EXPECT_EQ(LogicalDriveRoots().size(), 1u);
    EXPECT_EQ(DriveLetterOfPath("/media/user/usb/a"), 'C');
    EXPECT_EQ(table.Reads(), 2);
}

TEST(ShellDrives, LabelsNameDrivesAndASharedLabelShowsWhereEachIs)
{
    // udev names the link after the label (a blank escaped as \x20) and
    // points it at the device.
    QTemporaryDir labelDirectory;
    // An empty file is enough as the link's target, since LabelsByDevice maps the target path to
    // the name taken from the link.
    const QByteArray device = QFile::encodeName(labelDirectory.path()) + "/sdb1";
    QFile(QFile::decodeName(device)).open(QIODevice::WriteOnly);
    ASSERT_EQ(::symlink(device.constData(), (QFile::encodeName(labelDirectory.path()) + "/My\\x20Disk").constData()), 0);
    // The \x20 escape in the link's name becomes a blank in the label.
    EXPECT_EQ(LabelsByDevice(QFile::encodeName(labelDirectory.path())),
              (std::map<QByteArray, QString>{{device, QStringLiteral("My Disk")}}));

    Mounts table;
    table.SetMounts(Mounts::RootLine() + Mounts::Line("/media/user/USB", "vfat", "/dev/sdb1")
                    + Mounts::Line("/media/user/USB1", "vfat", "/dev/sdc1")
                    + Mounts::Line("/media/user/Photos", "vfat", "/dev/sdd1"));
    // Two devices share the label USB, so their names must also show the mount point to tell them
    // apart.
    table.SetLabel("/dev/sdb1", QStringLiteral("USB"));
    table.SetLabel("/dev/sdc1", QStringLiteral("USB"));
    table.SetLabel("/dev/sdd1", QStringLiteral("写真"));
    const ShellFolder desktop = ShellFolder::Desktop();
    const auto name = [&](const char *root) {
        NameRecord record = desktop.GetDisplayNameOf(*desktop.ParseDisplayName(root), ShellNameInFolder);
        return QString::fromUtf16(record.Wide);
    };
    // The root has no label and shows its path; letters follow the sorted mount points, so
    // /media/user/Photos takes D ahead of USB and USB1.
    EXPECT_EQ(name("C:\\"), QStringLiteral("/ (C:)"));
    EXPECT_EQ(name("D:\\"), QStringLiteral("写真 (D:)"));
    // A shared label is followed by an em dash and the mount point, then the letter.
    EXPECT_EQ(name("E:\\"), QStringLiteral("USB \u2014 /media/user/USB (E:)"));
    EXPECT_EQ(name("F:\\"), QStringLiteral("USB \u2014 /media/user/USB1 (F:)"));
}

TEST(ShellDrives, TheLongestRootPrefixNamesAPathsDrive)
{
    // One temporary drive C, and a folder inside it added as drive D, so one root is a prefix of
    // the other.
    TemporaryDrives drives(1);
    const QByteArray nested = drives.MakeFolders({"inner"});
    drives.Table.push_back(ShellDrive{'D', nested, QString()});
    const QByteArray root = drives.Root();

    EXPECT_EQ(DriveLetterOfPath(root), 'C');
    EXPECT_EQ(DriveLetterOfPath(root + "/other"), 'C');
    EXPECT_EQ(DriveLetterOfPath(nested + "/deeper"), 'D');
    // Matching goes by whole path components, so inner followed by x is a sibling folder and not
    // inside D.
    EXPECT_EQ(DriveLetterOfPath(nested + "x"), 'C');  // a longer name is no child
    // A path under no drive root gives 0.
    EXPECT_EQ(DriveLetterOfPath("/elsewhere"), 0);

    const QString previous = QDir::currentPath();
    QDir::setCurrent(QFile::decodeName(nested));
    EXPECT_EQ(CurrentDriveLetter(), 'D');
    QDir::setCurrent(QStringLiteral("/"));
    // / lies outside every root in this table, so there is no current drive.
    EXPECT_EQ(CurrentDriveLetter(), 0);
    QDir::setCurrent(previous);

    // Letters match in either case, and both slash kinds separate components.
    EXPECT_EQ(ResolveDrivePath("d:\\a\\b"), nested + "/a/b");
    EXPECT_EQ(ResolveDrivePath("C:/"), root);
    // An unknown letter gives an empty result, while a path without a letter passes through
    // unchanged.
    EXPECT_EQ(ResolveDrivePath("Q:\\"), QByteArray());
    EXPECT_EQ(ResolveDrivePath("/as/is"), "/as/is");
    // Roots are listed in letter order as backslash-terminated drive names.
    EXPECT_EQ(LogicalDriveRoots(), (std::vector<QByteArray>{"C:\\", "D:\\"}));
}

// The kernel's own table, in a mount namespace of the test's own (a child
// process, so the machine's mounts stay as they are).
TEST(ShellDrivesKernel, AMountAppearsAsANewDriveOnlyAfterTheKernelReportsIt)
{
    // The parent runs this same test again in a child and reports the child's result, so the
    // namespace and mounts below stay in the child's process.
    if (!IsTestChild()) {
        const ChildTestResult child = RunTestInChild({});
        if (child.Skipped)
            GTEST_SKIP() << child.Output.toStdString();
        EXPECT_TRUE(child.Passed) << child.Output.toStdString();
        return;
    }
    // Making every mount private keeps the mounts below from spreading out of the new namespace;
    // without the privilege the child skips, and the parent skips with the child's output.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of our own here (needs CAP_SYS_ADMIN)";

    const std::unique_ptr<MountTableSource> kernel = KernelMountTable();
    // The kernel's mountinfo has the root line, whose root and mount point are both /.
    EXPECT_TRUE(kernel->Read().MountInfo.contains(" / / "));
    // Right after the source is made, no change is reported.
    EXPECT_FALSE(kernel->Changed());

    // A folder of our own under /mnt (a tmpfs hides the machine's /mnt, in
    // this namespace only), and the root file system mounted whole onto it:
    // a user's drive.
    ASSERT_EQ(::mount("scratch", "/mnt", "tmpfs", 0, nullptr), 0);
    EXPECT_TRUE(kernel->Changed());
    // Changed reports a new mount once and then stays false until the next change.
    EXPECT_FALSE(kernel->Changed());  // reported once
    ASSERT_EQ(::mkdir("/mnt/disk", 0755), 0);
    ASSERT_EQ(::mkdir("/mnt/other", 0755), 0);

    const std::vector<ShellDrive> before = ShellDriveTable();
    // Binding the whole root file system onto /mnt/disk gives a mount whose root is /, so it
    // counts as a user drive under /mnt, unlike a bind of a folder.
    ASSERT_EQ(::mount("/", "/mnt/disk", nullptr, MS_BIND, nullptr), 0);
    EXPECT_TRUE(kernel->Changed());
    const char letter = DriveLetterOfPath("/mnt/disk/x");
    EXPECT_GT(letter, 'C');
    EXPECT_EQ(ShellDriveTable().size(), before.size() + 1);

    ASSERT_EQ(::umount("/mnt/disk"), 0);
    // The drive disappears without any call to Changed here, because the table rereads once the
    // kernel reports the unmount.
    EXPECT_EQ(ShellDriveTable().size(), before.size());
    ASSERT_EQ(::mount("/", "/mnt/other", nullptr, MS_BIND, nullptr), 0);
    EXPECT_GT(DriveLetterOfPath("/mnt/other/x"), letter);  // a removed drive's letter stays unused
    // The old letter now resolves to nothing and is not reused for /mnt/other.
    EXPECT_EQ(ResolveDrivePath(DriveRoot(letter)), QByteArray());
}

} // namespace
