#include "platform/shell/MountTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <map>

namespace {

// Kernel-internal and memory-only file systems, images that hold software
// (snaps), and desktop helper mounts: nothing a user keeps folders on.
const QSet<QByteArray> &PseudoFileSystems()
{
    static const QSet<QByteArray> types{
        "proc", "sysfs", "cgroup", "cgroup2", "devtmpfs", "devpts", "tmpfs", "overlay",
        "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf", "autofs", "configfs",
        "fusectl", "hugetlbfs", "binfmt_misc", "nsfs", "ramfs", "squashfs", "efivarfs",
        "rpc_pipefs", "nfsd", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
        "fuse.snapfuse"};
    return types;
}

const QSet<QByteArray> &NetworkFileSystems()
{
    static const QSet<QByteArray> types{
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "glusterfs", "lustre", "davfs",
        "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.curlftpfs", "fuse.gcsfuse", "fuse.glusterfs",
        "fuse.ceph-fuse"};
    return types;
}

// Replaces each escape (a backslash, the marker, then a code of `digits`
// digits) by the code's byte: mountinfo and fstab write space, tab, newline
// and backslash as \ooo (octal), udev writes unsafe label characters as \xNN.
QByteArray UnescapeCodes(const QByteArray &text, const QByteArray &marker, int digits, int base)
{
    const qsizetype escapeLength = 1 + marker.size() + digits;
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + escapeLength <= text.size() && text.mid(i + 1, marker.size()) == marker) {
            bool ok = false;
            const int code = text.mid(i + 1 + marker.size(), digits).toInt(&ok, base);
            if (ok) {
                result.append(char(code));
                i += escapeLength - 1;
                continue;
            }
        }
        result.append(text[i]);
    }
    return result;
}

QByteArray UnescapeOctal(const QByteArray &text)
{
    return UnescapeCodes(text, QByteArray(), 3, 8);
}

QByteArray UnescapeHex(const QByteArray &text)
{
    return UnescapeCodes(text, QByteArrayLiteral("x"), 2, 16);
}

// Options by mount point, from a table in /etc/fstab form.
std::map<QByteArray, QList<QByteArray>> FsTabOptions(const QByteArray &fsTab)
{
    std::map<QByteArray, QList<QByteArray>> options;
    for (const QByteArray &line : fsTab.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4 || fields[0].startsWith('#'))
            continue;
        QByteArray point = UnescapeOctal(fields[1]);
        while (point.size() > 1 && point.endsWith('/'))
            point.chop(1);
        options[point] += fields[3].split(',');
    }
    return options;
}

} // namespace

std::vector<MountEntry> ParseMountTable(const QByteArray &mountInfo, const QByteArray &fsTab)
{
    const std::map<QByteArray, QList<QByteArray>> extraOptions = FsTabOptions(fsTab);
    std::vector<MountEntry> mounts;
    for (const QByteArray &line : mountInfo.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (separator < 6 || separator + 2 >= fields.size())
            continue;
        MountEntry mount;
        mount.Root = UnescapeOctal(fields[3]);
        mount.Point = UnescapeOctal(fields[4]);
        mount.Type = fields[separator + 1];
        mount.Source = UnescapeOctal(fields[separator + 2]);
        mount.Options = fields[5].split(',');
        if (separator + 3 < fields.size())
            mount.Options += fields[separator + 3].split(',');
        if (const auto found = extraOptions.find(mount.Point); found != extraOptions.end())
            mount.Options += found->second;
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

bool IsUserDriveMount(const MountEntry &mount, const QByteArray &home)
{
    if (mount.Point == "/" || mount.HasOption("x-gvfs-hide"))
        return false;
    // A btrfs subvolume shows its own path as the root; that is the whole
    // volume the user mounted, not a folder of it.
    const bool wholeFileSystem = mount.Root == "/" || (mount.Type == "btrfs" && mount.HasOption("subvol=" + mount.Root));
    if (!wholeFileSystem || PseudoFileSystems().contains(mount.Type))
        return false;
    if (mount.HasOption("x-gvfs-show"))
        return true;
    if (IsRemovableMount(mount))
        return true;
    if (home.size() <= 1 || !mount.Point.startsWith(home + '/'))
        return false;
    for (const QByteArray &part : mount.Point.mid(home.size() + 1).split('/')) {
        if (part.startsWith('.'))
            return false;  // inside a hidden folder: a helper's mount
    }
    return true;
}

bool IsNetworkMount(const MountEntry &mount)
{
    return NetworkFileSystems().contains(mount.Type);
}

bool IsRemovableMount(const MountEntry &mount)
{
    return IsAtOrBelow(mount.Point, "/media") || IsAtOrBelow(mount.Point, "/mnt") || mount.Point.startsWith("/run/media/");
}

bool IsAtOrBelow(const QByteArray &path, const QByteArray &folder)
{
    if (folder == "/")
        return path.startsWith('/');
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}

std::map<QByteArray, QString> LabelsByDevice(const QByteArray &labelDirectory)
{
    std::map<QByteArray, QString> labels;
    const QDir dir(QFile::decodeName(labelDirectory));
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!link.isSymLink())
            continue;
        const QString device = link.canonicalFilePath();
        if (!device.isEmpty())
            labels[QFile::encodeName(device)] = QString::fromUtf8(UnescapeHex(QFile::encodeName(link.fileName())));
    }
    return labels;
}
