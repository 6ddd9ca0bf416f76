/*
 * Maps between drive letters and paths. ShellDriveTable takes the seam's replacement when one is
 * set, else the mount-derived table, and each helper here fetches the table anew per call; a
 * caller needing several lookups can hand its own table to ResolveDrivePath.
 */
#include "platform/shell/ShellDrives.h"

#include "platform/files/NativeFileName.h"
#include "platform/shell/MountTable.h"
#include "platform/shell/MountedDrives.h"

#include <QList>

#include <cctype>
#include <cerrno>
#include <utility>

#include <unistd.h>

ReplaceableSeam<ShellDriveSource> &ShellDriveSeam()
{
    static ReplaceableSeam<ShellDriveSource> seam;
    return seam;
}

std::vector<ShellDrive> ShellDriveTable()
{
    // An empty std::function tests false, so it falls through to the mount table.
    if (const ShellDriveSource &source = ShellDriveSeam().Replacement())
        return source();
    return MountedDriveTable();
}

QString DrivePlaceName(const ShellDrive &drive, const std::vector<ShellDrive> &table)
{
    const QString path = DisplayFileName(drive.RootPath);
    if (drive.Label.isEmpty())
        return path;
    for (const ShellDrive &other : table) {
        // Only a drive of another letter with the same label adds the root path; a drive never
        // clashes with itself.
        if (other.Letter != drive.Letter && other.Label == drive.Label)
            return drive.Label + QStringLiteral(" \u2014 ") + path;
    }
    return drive.Label;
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
    qsizetype longest = -1;
    for (const ShellDrive &drive : ShellDriveTable()) {
        // The longest root wins: "/media/usb/a" lies below "/" (C) and "/media/usb" (D), and D's
        // longer root gives D.
        if (IsAtOrBelow(path, drive.RootPath) && drive.RootPath.size() > longest) {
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
    // The buffer doubles on ERANGE until the path fits; any other failure gives 0.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return 0;
        buffer.resize(buffer.size() * 2);
    }
    return DriveLetterOfPath(QByteArray(buffer.data()));
}

QByteArray ResolveDrivePath(const QByteArray &path)
{
    return ResolveDrivePath(path, ShellDriveTable());
}

QByteArray ResolveDrivePath(const QByteArray &path, const std::vector<ShellDrive> &table)
{
    // A letter then ':'; toupper lets "d:" name drive D.
    const bool drivePath = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (!drivePath)
        return path;
    const char letter = char(std::toupper(static_cast<unsigned char>(path[0])));
    for (const ShellDrive &drive : table) {
        if (drive.Letter != letter)
            continue;
        QByteArray result = drive.RootPath;
        // With D at "/media/usb", "D:\docs\\a/b" splits into "", "docs", "", "a", "b"; empty parts
        // are skipped, giving "/media/usb/docs/a/b". For C at "/", "C:\etc" gives "/etc" because
        // the root already ends in '/'.
        for (const QByteArray &part : path.mid(2).replace('\\', '/').split('/')) {
            if (part.isEmpty())
                continue;
            if (!result.endsWith('/'))
                result += '/';
            result += part;
        }
        return result;
    }
    // The letter names no drive of the table.
    return {};
}
