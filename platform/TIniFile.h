#pragma once

#include <QString>

// An INI settings file on disk. Every call opens the file, reads or changes
// it and releases it before returning: nothing is cached between calls, so a
// change made by hand is seen by the next read.
//
// Reads never fail (a missing file, section or key gives the default).
// Writes replace the file atomically and throw EIniFileException
// ("<path> に書き込めません") when the file cannot be written.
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
    QString FFileName;
};
