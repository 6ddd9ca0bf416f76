#pragma once

#include <QString>
#include <functional>

class IniDocument;

// An INI settings file on disk. Every call opens the file, reads or changes
// it and releases it before returning: nothing is cached between calls, so a
// change made by hand is seen by the next read.
//
// Reads never fail (a missing file, section or key gives the default).
// Writes replace the file atomically and throw EIniFileException
// ("<path> に書き込めません") when the file cannot be written; then nothing of
// the file changes. A file marked read-only (no write bit in its mode) is
// never written, not even by root. Concurrent writers (other instances) are
// serialised through the lock file "<file>.lock" beside the file.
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
// encoding are described in IniDocument.h.
class TIniFile
{
public:
    explicit TIniFile(QString fileName);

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
    // Locks, reads, applies the change and writes the file back unless the
    // change returns false.
    void Change(const std::function<bool(IniDocument &)> &change);

    QString FFileName;
};
