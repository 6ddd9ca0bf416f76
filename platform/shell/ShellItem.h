#pragma once

#include <QByteArray>

#include <sys/types.h>

// One item of the shell namespace: a file-system object named by its absolute
// path, kept as exact bytes (a name need not be valid UTF-8). An item parsed
// from a drive's root also knows its drive letter.
class ShellItem
{
public:
    // What the item's status tells about counting subfolders by links.
    enum class LinkCount { Unknown, Counted, NotCounted };

    // What was learnt about the item when it was found, so that asking for
    // its attributes costs no further system call.
    struct Status
    {
        bool Known = false;
        nlink_t Links = 0;
        LinkCount Counting = LinkCount::Unknown;
    };

    ShellItem() = default;
    explicit ShellItem(QByteArray path, char driveLetter = 0);
    ShellItem(QByteArray path, char driveLetter, Status status);

    const QByteArray &Path() const { return FPath; }
    // The last path component; "/" for the system root.
    QByteArray Name() const;
    char DriveLetter() const { return FDriveLetter; }
    const Status &ItemStatus() const { return FStatus; }

    // The item's identifier bytes: its size as two little-endian bytes, then
    // the path and a NUL. Name records point into them by offset.
    QByteArray IdList() const;
    static constexpr qsizetype PathOffset = 2;

private:
    QByteArray FPath;
    char FDriveLetter = 0;
    Status FStatus;
};
