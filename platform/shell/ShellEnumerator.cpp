#include "platform/shell/ShellEnumerator.h"

#include "platform/files/FileDescriptor.h"

#include <cstring>
#include <utility>

#include <dirent.h>
#include <linux/magic.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace {

bool IsDotOrDotDot(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

ReplaceableSeam<LinkCountRule> &LinkCountRuleSeam()
{
    static ReplaceableSeam<LinkCountRule> seam;
    return seam;
}

ShellItem::LinkCount LinkCountingOfFileSystem(long fileSystemType)
{
    if (const LinkCountRule &rule = LinkCountRuleSeam().Replacement())
        return rule(fileSystemType);
    switch (static_cast<unsigned long>(fileSystemType)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x01021994:  // tmpfs
    case 0x3153464A:  // jfs
    case 0x52654973:  // reiserfs
    case 0xF2F52010:  // f2fs
        return ShellItem::LinkCount::Counted;
    default:  // btrfs and overlay report 1, others are not reliable
        return ShellItem::LinkCount::NotCounted;
    }
}

namespace {

// A pseudo file system (proc, sysfs, cgroups, autofs triggers, ...): folders
// that are the kernel's, not the user's, by statfs type.
bool IsPseudoFileSystemType(long fileSystemType)
{
    switch (static_cast<unsigned long>(fileSystemType)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BPF_FS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC:
    case HUGETLBFS_MAGIC:
    case AUTOFS_SUPER_MAGIC:  // entering one mounts whatever it stands for
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsOnPseudoFileSystem(const QByteArray &path)
{
    struct statfs info;
    return ::statfs(path.constData(), &info) != 0 || IsPseudoFileSystemType(long(info.f_type));
}

std::optional<FileIdentity> IdentityOf(const QByteArray &path)
{
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

ShellItem::LinkCount LinkCountingOf(const QByteArray &path)
{
    struct statfs info;
    if (::statfs(path.constData(), &info) != 0)
        return ShellItem::LinkCount::NotCounted;
    return LinkCountingOfFileSystem(info.f_type);
}

std::unique_ptr<ShellEnumerator> ShellEnumerator::Open(const QByteArray &folderPath, unsigned flags)
{
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folderPath.constData()));
    if (!dir)
        return nullptr;
    return std::unique_ptr<ShellEnumerator>(new ShellEnumerator(std::move(dir), folderPath, flags));
}

ShellEnumerator::ShellEnumerator(std::unique_ptr<DIR, DirCloser> dir, QByteArray folderPath, unsigned flags)
    : FDir(std::move(dir)), FFolderPath(std::move(folderPath)), FFlags(flags)
{
    if (!FFolderPath.endsWith('/'))
        FFolderPath += '/';
    const int fd = ::dirfd(FDir.get());
    struct stat folder;
    struct statfs fileSystem;
    if (::fstat(fd, &folder) == 0)
        FDevice = folder.st_dev;
    if (::fstatfs(fd, &fileSystem) == 0)
        FCounting = LinkCountingOfFileSystem(fileSystem.f_type);
}

std::optional<ShellItem> ShellEnumerator::Next()
{
    const int fd = ::dirfd(FDir.get());
    while (const dirent *entry = ::readdir(FDir.get())) {
        const char *name = entry->d_name;
        if (IsDotOrDotDot(name))
            continue;
        if (name[0] == '.' && !(FFlags & ShellEnumIncludeHidden))
            continue;
        const bool wantFolders = FFlags & ShellEnumFolders;
        const bool wantOthers = FFlags & ShellEnumNonFolders;
        // readdir's type spares a stat for files when only folders are asked for.
        if (entry->d_type == DT_REG && !wantOthers)
            continue;

        ShellItem::Status status;
        struct stat info;
        bool folder = entry->d_type == DT_DIR;
        if (::fstatat(fd, name, &info, 0) == 0) {
            folder = S_ISDIR(info.st_mode);
            status.Known = true;
            status.Links = info.st_nlink;
            // Another device below this folder (a mount point, a link out)
            // may count differently; it is asked when needed.
            status.Counting = info.st_dev == FDevice ? FCounting : ShellItem::LinkCount::Unknown;
        } else if (entry->d_type == DT_LNK) {
            folder = false;  // dangling link
        }
        if (folder ? !wantFolders : !wantOthers)
            continue;
        return ShellItem(FFolderPath + name, 0, status);
    }
    return std::nullopt;
}

bool HasSubfolderByScan(const QByteArray &path)
{
    // getdents64 into a small buffer: a folder is usually decided by its
    // first few entries, and opendir's own 32 KiB buffer would cost more
    // than the answer across a level of thousands of folders.
    const FileDescriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int fd = folder.Get();
    if (fd < 0)
        return false;
    alignas(dirent64) char buffer[4096];
    for (;;) {
        const ssize_t size = ::getdents64(fd, buffer, sizeof buffer);
        if (size <= 0)
            return false;
        for (ssize_t offset = 0; offset < size;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + offset);
            offset += entry->d_reclen;
            if (IsDotOrDotDot(entry->d_name))
                continue;
            if (entry->d_type == DT_DIR)
                return true;
            // Only a link (or an entry of a file system that gives no types)
            // can still be a folder.
            struct stat info;
            if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) && ::fstatat(fd, entry->d_name, &info, 0) == 0
                && S_ISDIR(info.st_mode))
                return true;
        }
    }
}
