/*
 * Builds the table of logical drives from the kernel's mount table and answers drive-letter
 * questions against it. DrivesFromMountInfo reads mountinfo lines, drops virtual file systems and
 * mounts that are not folders, gives "/" the letter C and the remaining mount points D onward in
 * sorted byte order, and attaches labels found through the label directory's links. Every query
 * goes through ShellDriveTable, which uses the source set by SetShellDriveSource or, when that is
 * empty, re-reads the mount table on each call.
 */
#include "platform/ShellDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cctype>
#include <cerrno>
#include <map>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// File systems that exist only in memory or for the kernel's own use: not
// something a user keeps folders on.
const QSet<QByteArray> &VirtualFileSystems()
{
    static const QSet<QByteArray> types{
        "proc", "sysfs", "cgroup", "cgroup2", "devtmpfs", "devpts", "tmpfs", "overlay",
        "mqueue", "debugfs", "tracefs", "securityfs", "pstore", "bpf", "autofs", "configfs",
        "fusectl", "hugetlbfs", "binfmt_misc", "nsfs", "ramfs", "squashfs", "efivarfs",
        "rpc_pipefs", "nfsd", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs"};
    return types;
}

// Replaces each escape (a backslash, the marker, then a code of `digits`
// digits) by the code's byte: mountinfo writes space, tab, newline and
// backslash as \ooo (octal), udev writes unsafe label characters as \xNN.
QByteArray UnescapeCodes(const QByteArray &text, const QByteArray &marker, int digits, int base)
{
    // Both forms are four bytes long: octal "\040" is 1 + 0 + 3, hex "\x20" is 1 + 1 + 2; each
    // gives byte 0x20, a space.
    const qsizetype escapeLength = 1 + marker.size() + digits;
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The whole escape must fit in the text; a backslash without a marker, or too near the
        // end, is copied as it stands.
        if (text[i] == '\\' && i + escapeLength <= text.size() && text.mid(i + 1, marker.size()) == marker) {
            bool ok = false;
            // Non-digits such as "\x2g" fail toInt, so the backslash is kept and the following
            // bytes are copied one by one.
            const int code = text.mid(i + 1 + marker.size(), digits).toInt(&ok, base);
            if (ok) {
                result.append(char(code));
                // Skips the rest of the escape; the loop's ++i steps over its last byte.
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

// Device path -> label, from the label directory's links.
std::map<QByteArray, QString> LabelsByDevice(const QByteArray &labelDirectory)
{
    std::map<QByteArray, QString> labels;
    const QDir dir(QFile::decodeName(labelDirectory));
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (!link.isSymLink())
            continue;
        // The link's target device; empty when the target cannot be resolved, and such links are
        // skipped.
        const QString device = link.canonicalFilePath();
        if (!device.isEmpty())
            labels[QFile::encodeName(device)] =
                QString::fromUtf8(UnescapeHex(QFile::encodeName(link.fileName())));
    }
    return labels;
}

QByteArray Canonical(const QByteArray &path)
{
    const QString canonical = QFileInfo(QFile::decodeName(path)).canonicalFilePath();
    // A source that does not resolve to an existing file keeps its given bytes.
    return canonical.isEmpty() ? path : QFile::encodeName(canonical);
}

std::vector<ShellDrive> MountedDrives()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    // An unreadable mountinfo yields empty text, so the table holds only drive C, without a label.
    return DrivesFromMountInfo(text);
}

ShellDriveSource &CurrentSource()
{
    // One source for the whole process; an empty function means the mounted file systems.
    static ShellDriveSource source;
    return source;
}

bool IsPathBelow(const QByteArray &path, const QByteArray &root)
{
    // Every absolute path lies below "/", which cannot take the separator test below because it
    // already ends in '/'.
    if (root == "/")
        return path.startsWith('/');
    // at() is in range because a path that starts with root but differs from it is longer;
    // "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab".
    return path == root || (path.startsWith(root) && path.at(root.size()) == '/');
}

} // namespace

std::vector<ShellDrive> DrivesFromMountInfo(const QByteArray &mountInfo, const QByteArray &labelDirectory)
{
    struct Mount
    {
        QByteArray Point;
        QByteArray Source;
    };
    std::map<QByteArray, Mount> mounts;  // by mount point: sorted, a later mount hides an earlier one
    QByteArray rootSource;
    for (const QByteArray &line : mountInfo.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // The optional fields vary in number, so type and source are found relative to the "-"
        // separator.
        const qsizetype separator = fields.indexOf("-");
        // The blank piece after the final newline, and any malformed line, lacks these fields and
        // is skipped.
        if (fields.size() < 5 || separator < 0 || separator + 2 >= fields.size())
            continue;
        const QByteArray point = UnescapeOctal(fields[4]);
        const QByteArray &type = fields[separator + 1];
        const QByteArray source = UnescapeOctal(fields[separator + 2]);
        if (point == "/") {
            rootSource = source;  // the system root is a drive whatever its type
            continue;
        }
        if (VirtualFileSystems().contains(type) || type.startsWith("fuse.snap"))
            continue;
        // A single file mounted over another (as containers do with
        // /etc/hosts) holds no folders.
        struct stat info;
        // Only a mount known to be a non-directory is dropped; when stat fails it stays.
        if (::stat(point.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            continue;
        mounts[point] = Mount{point, source};
    }

    const std::map<QByteArray, QString> labels = LabelsByDevice(labelDirectory);
    const auto labelOf = [&labels](const QByteArray &source) {
        const auto found = labels.find(Canonical(source));
        return found == labels.end() ? QString() : found->second;
    };

    // C is always first, even when no root line was found; its label is then empty.
    std::vector<ShellDrive> drives{ShellDrive{'C', "/", labelOf(rootSource)}};
    char letter = 'D';
    for (const auto &[point, mount] : mounts) {
        // At most 23 further drives, D to Z; mount points sorting after the 23rd get no letter.
        if (letter > 'Z')
            break;
        drives.push_back(ShellDrive{letter++, point, labelOf(mount.Source)});
    }
    return drives;
}

ShellDriveSource SetShellDriveSource(ShellDriveSource source)
{
    // Returns the previous source so a caller can put it back.
    return std::exchange(CurrentSource(), std::move(source));
}

std::vector<ShellDrive> ShellDriveTable()
{
    if (const ShellDriveSource &source = CurrentSource())
        return source();
    return MountedDrives();
}

QByteArray DriveRoot(char letter)
{
    return QByteArray(1, letter) + ":\\";
}

std::vector<QByteArray> LogicalDriveRoots()
{
    std::vector<QByteArray> roots;
    for (const ShellDrive &drive : ShellDriveTable())
        roots.push_back(DriveRoot(drive.Letter));
    return roots;
}

QByteArray SystemDirectory()
{
    return "C:\\";
}

char DriveLetterOfPath(const QByteArray &path)
{
    char letter = 0;
    // Longest root wins: with C "/" and D "/mnt/data", "/mnt/data/x" gives D (9 > 1); on equal
    // lengths the earlier table entry stays.
    qsizetype longest = -1;
    for (const ShellDrive &drive : ShellDriveTable()) {
        if (IsPathBelow(path, drive.RootPath) && drive.RootPath.size() > longest) {
            longest = drive.RootPath.size();
            letter = drive.Letter;
        }
    }
    return letter;
}

char CurrentDriveLetter()
{
    // getcwd keeps the exact bytes, which QDir::currentPath would decode.
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too small, so it doubles until the path fits;
    // any other failure gives 0.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return 0;
        buffer.resize(buffer.size() * 2);
    }
    return DriveLetterOfPath(QByteArray(buffer.data()));
}

QByteArray ResolveDrivePath(const QByteArray &path)
{
    const bool drivePath = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (!drivePath)
        return path;
    // Drive letters are matched in upper case, so "d:" finds drive D.
    const char letter = char(std::toupper(static_cast<unsigned char>(path[0])));
    for (const ShellDrive &drive : ShellDriveTable()) {
        if (drive.Letter != letter)
            continue;
        QByteArray result = drive.RootPath;
        // With C at "/", "c:\Users\\a" splits into "", "Users", "", "a"; the empty parts are
        // skipped, giving "/Users/a".
        for (const QByteArray &part : path.mid(2).replace('\\', '/').split('/')) {
            if (part.isEmpty())
                continue;
            // Avoids a doubled slash after a root that already ends in '/'.
            if (!result.endsWith('/'))
                result += '/';
            result += part;
        }
        return result;
    }
    // The text names no drive in the table.
    return {};
}
