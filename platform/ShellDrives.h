#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// The logical drives: each drive is a letter and the folder that is its root.
// C is the system root "/"; every further mounted real file system takes the
// next letter in mount-point order, up to Z (a file mounted on its own is no
// drive).
struct ShellDrive
{
    char Letter = 0;       // 'C'..'Z'
    QByteArray RootPath;   // absolute path of the root folder, exact bytes
    QString Label;         // volume label; empty when the volume has none
};

// The drive table. The source can be replaced (a test drive is a temporary
// directory); an empty source restores the mounted file systems.
using ShellDriveSource = std::function<std::vector<ShellDrive>()>;
ShellDriveSource SetShellDriveSource(ShellDriveSource source);
std::vector<ShellDrive> ShellDriveTable();

// The drives of a mount table in /proc/self/mountinfo form. Labels are looked
// up in labelDirectory (a directory of links named after the labels that
// point at the devices, as /dev/disk/by-label is).
std::vector<ShellDrive> DrivesFromMountInfo(const QByteArray &mountInfo,
                                            const QByteArray &labelDirectory = "/dev/disk/by-label");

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
