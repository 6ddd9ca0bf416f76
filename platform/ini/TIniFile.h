#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class IniDocument;

// The clock against which a file's last change is found settled (see
// TIniFile); without a replacement, the system's real-time clock, which the
// file system's times follow.
using FileAgeClock = std::function<std::chrono::system_clock::time_point()>;
ReplaceableSeam<FileAgeClock> &FileAgeClockSeam();

// An INI settings file on disk. Every operation reads the file as it is then
// or changes it before returning, so a change made by hand is seen by the
// next read. Repeated reads are served from one parse while the file stays
// the same version (device, inode, size, modification and change time to the
// nanosecond); a file changed within the last few seconds is compared byte
// for byte, as an edit within one tick of a coarse file-system clock leaves
// its times as they were.
//
// The name is a path in the form of NativeFileName.h (any bytes). A relative
// name (the program's directory could not be found) is never opened: reads
// give the defaults and writes fail, rather than touching a file wherever
// the working directory happens to be.
//
// Reads never fail (a missing file, section or key gives the default), and
// take only a regular file (or a link to one) of at most 16 MiB: anything
// else (a FIFO, a device, a directory, a larger file) reads as missing and
// is never written.
//
// Writes replace the file atomically and throw EIniFileException
// ("<path> に書き込めません") when the file cannot be written; then nothing of
// the file changes. A file marked read-only (no write bit in its mode) is
// never written, not even by root. Concurrent writers (other instances) are
// serialised through the lock file "<file>.lock" beside the file; a writer
// waits a few seconds at most for another one to let go, then fails. Where
// no lock file can be made (a folder the user may not write to) the write
// goes on without one.
//
// Values are read whole. ReadFloat takes an optional sign, digits, an
// optional fraction after "." and an optional exponent; a number whose
// truncation toward zero does not fit a 32-bit signed integer gives the
// default, as callers always truncate. ReadBool takes only an integer (sign
// and digits, "1.5" is none): any non-zero value is true.
//
// A name or value that cannot be stored on one line (a line break, "]" in
// a section name, "=" in a key name, an empty key) is refused with an
// EIniFileException before the file is touched. The file's syntax and
// encodings are described in IniDocument.h; a write that the file's
// encoding cannot take fails like one the file system refuses.
class TIniFile
{
public:
    explicit TIniFile(QString fileName);
    ~TIniFile();

    const QString &FileName() const { return FFileName; }

    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    bool SectionExists(const QString &section) const;

    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteString(const QString &section, const QString &key, const QString &value);
    void EraseSection(const QString &section);

private:
    enum class Outcome { Changed, Unchanged, Refused };
    struct Snapshot;

    // The file as it is now, parsed.
    const IniDocument &Document() const;

    // Locks, reads, applies the change and writes the file back when the
    // change made one; throws when it was refused or cannot be written.
    void Change(const std::function<Outcome(IniDocument &)> &change);

    QString FFileName;
    QByteArray FNativeName;
    mutable std::unique_ptr<Snapshot> FSnapshot;
};
