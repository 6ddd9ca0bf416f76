#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>

#include <vector>

// One mount of the system's mount table.
struct MountEntry
{
    QByteArray Root;    // the folder of its file system mounted here; "/" for all of it
    QByteArray Point;   // where it is mounted, exact bytes
    QByteArray Type;    // file system type: "ext4", "nfs4", "fuse.sshfs", ...
    QByteArray Source;  // what is mounted: "/dev/sdb1", "server:/export", ...
    // The kernel's mount and file system options, and the options fstab
    // gives for the same mount point (where x-gvfs-show and x-gvfs-hide live).
    QList<QByteArray> Options;

    bool HasOption(const QByteArray &option) const { return Options.contains(option); }
};

// The mounts of a table in /proc/self/mountinfo form, in table order (a later
// mount at the same point hides an earlier one), with the options of fsTab
// (/etc/fstab form) added by mount point. Malformed lines are skipped.
std::vector<MountEntry> ParseMountTable(const QByteArray &mountInfo, const QByteArray &fsTab = {});

// Whether a mount is one of the user's drives, as desktop file dialogs list
// them: x-gvfs-hide never, a folder of a file system mounted again (a bind
// mount) never, a pseudo file system (proc, tmpfs, snap images, ...) never;
// x-gvfs-show always; otherwise what is mounted at or below /media, /mnt,
// /run/media or below the home folder (outside hidden folders). The system
// root and its system mounts (/boot, /boot/efi, /var, ...) are not drives.
bool IsUserDriveMount(const MountEntry &mount, const QByteArray &home);

// A network file system (NFS, SMB, sshfs and other FUSE network clients).
bool IsNetworkMount(const MountEntry &mount);

// Mounted where removable media go (/media, /run/media, /mnt).
bool IsRemovableMount(const MountEntry &mount);

// Whether the absolute path is the folder or lies below it; a longer name
// beside it ("/mntx" beside "/mnt") is not below. Every absolute path lies
// below "/".
bool IsAtOrBelow(const QByteArray &path, const QByteArray &folder);

// Device path -> volume label, from a directory of links named after the
// labels that point at the devices (as /dev/disk/by-label is).
std::map<QByteArray, QString> LabelsByDevice(const QByteArray &labelDirectory);
