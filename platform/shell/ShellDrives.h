#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// What a drive is, for its icon.
enum class ShellDriveKind { Fixed, Removable, Network };

// The logical drives: each drive is a letter and the folder that is its root.
// C is the system root "/"; the user's own mounts (removable media, network
// shares, disks mounted below the home folder) are D to Z, each keeping its
// letter while the program runs (see MountedDrives.h).
struct ShellDrive
{
    char Letter = 0;       // 'C'..'Z'
    QByteArray RootPath;   // absolute path of the root folder, exact bytes
    QString Label;         // volume label; empty when the volume has none
    ShellDriveKind Kind = ShellDriveKind::Fixed;
};

// The drive table. Its source can be replaced (a test drive is a temporary
// directory); without a replacement, the drives of the mount table.
using ShellDriveSource = std::function<std::vector<ShellDrive>()>;
ReplaceableSeam<ShellDriveSource> &ShellDriveSeam();
std::vector<ShellDrive> ShellDriveTable();

// The name that shows where a drive is: its label, or its root path when it
// has none. A label that another drive of the table shares is followed by the
// root path, so that the two stay apart.
QString DrivePlaceName(const ShellDrive &drive, const std::vector<ShellDrive> &table);

// The root of the drive with this letter in drive form, "X:\".
QByteArray DriveRoot(char letter);

// The drive roots as "X:\", in table order.
std::vector<QByteArray> LogicalDriveRoots();

// The system folder lives on drive C; its path in drive form, "C:\".
QByteArray SystemDirectory();

// The letter of the drive whose root is the longest prefix of the absolute
// path; 0 when none is.
char DriveLetterOfPath(const QByteArray &path);

// The letter of the current directory's drive; 0 when no drive holds it.
char CurrentDriveLetter();

// "X:\rest\of\path" (either slash) to an absolute path below drive X's
// root; an empty result when X is no drive. Other texts are returned as given.
QByteArray ResolveDrivePath(const QByteArray &path);
// The same against a table the caller already holds.
QByteArray ResolveDrivePath(const QByteArray &path, const std::vector<ShellDrive> &table);
