#pragma once

#include "platform/seams/ReplaceableSeam.h"
#include "platform/shell/ShellItem.h"

#include <QByteArray>

#include <functional>

#include <memory>
#include <optional>

#include <dirent.h>

// What a listing includes.
enum ShellEnumFlags : unsigned {
    ShellEnumFolders = 0x20,
    ShellEnumNonFolders = 0x40,
    ShellEnumIncludeHidden = 0x80,  // names beginning with "."
};

// Lists one folder's items, one at a time, in the order the file system
// gives them. A symbolic link counts as what it points to, so a link to a
// folder is a folder; a dangling link is neither.
class ShellEnumerator
{
public:
    // nullptr when the folder cannot be opened for listing.
    static std::unique_ptr<ShellEnumerator> Open(const QByteArray &folderPath, unsigned flags);

    // The next item, or nothing when the listing has ended.
    std::optional<ShellItem> Next();

private:
    struct DirCloser
    {
        void operator()(DIR *dir) const { ::closedir(dir); }
    };

    ShellEnumerator(std::unique_ptr<DIR, DirCloser> dir, QByteArray folderPath, unsigned flags);

    std::unique_ptr<DIR, DirCloser> FDir;
    QByteArray FFolderPath;
    unsigned FFlags;
    dev_t FDevice = 0;
    ShellItem::LinkCount FCounting = ShellItem::LinkCount::Unknown;
};

// Whether the file system of the object at path counts a folder's
// subfolders in its link count (two links plus one per subfolder).
ShellItem::LinkCount LinkCountingOf(const QByteArray &path);
ShellItem::LinkCount LinkCountingOfFileSystem(long fileSystemType);

// The rule LinkCountingOfFileSystem applies; replaceable so that a benchmark
// can send every folder down the listing path (as on btrfs, vfat or a
// network share). Without a replacement, the file systems' own.
using LinkCountRule = std::function<ShellItem::LinkCount(long fileSystemType)>;
ReplaceableSeam<LinkCountRule> &LinkCountRuleSeam();

// Whether the object at path lies on a pseudo file system (proc, sysfs,
// cgroups, autofs triggers, ...: folders that are the kernel's, not the
// user's); true when it cannot be looked at.
bool IsOnPseudoFileSystem(const QByteArray &path);

// What makes an object the same object under any path: its device and
// inode, links resolved. Nothing when it cannot be looked at.
struct FileIdentity
{
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
std::optional<FileIdentity> IdentityOf(const QByteArray &path);

// Whether the folder at path has a subfolder (a link to a folder counts),
// found by listing it until the first one; false when it cannot be listed.
bool HasSubfolderByScan(const QByteArray &path);
