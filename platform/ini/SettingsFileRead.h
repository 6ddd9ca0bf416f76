#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <sys/stat.h>

// Reading a settings file by its path in bytes (see NativeFileName.h).

// No settings file comes near this size; a larger one is not read (reading
// it would take minutes and all memory) and never written.
inline constexpr qint64 MaxSettingsFileSize = 16 * 1024 * 1024;

// What tells one version of a file from another without reading it. Both
// times are kept to the nanosecond: a program that puts the modification
// time back after an edit cannot put back the change time.
struct FileStamp
{
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    bool operator==(const FileStamp &other) const;
    static FileStamp Of(const struct stat &status);
};

// The status of the path, links followed; nothing when it cannot be had.
std::optional<struct stat> StatusOf(const QByteArray &path);

// Only a regular file (or a link to one) of at most MaxSettingsFileSize is a
// settings file; anything else is never opened for reading or writing (a
// FIFO would block the open, a device would be read or written for real).
bool IsSettingsFile(const struct stat &status);

struct SettingsFileContents
{
    enum State {
        Missing,   // nothing there: reads give defaults, a write creates it
        Usable,
        Unusable,  // there, but not a settings file or not readable: reads
                   // give defaults, writes are refused
    } State = Missing;
    QByteArray Bytes;
    FileStamp Stamp;        // of the file that was read
    struct stat Status {};  // of the file that was read, taken from it once opened
};

SettingsFileContents ReadSettingsFile(const QByteArray &path);
