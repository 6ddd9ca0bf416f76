#include "platform/TIniFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/FileLock.h"
#include "platform/IniDocument.h"
#include "platform/IniValueForms.h"

#include <QFile>

namespace {

// The file's bytes: empty when it is missing, nothing when it exists but
// cannot be read whole.
std::optional<QByteArray> ReadBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? std::nullopt : std::optional<QByteArray>(QByteArray());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// The document on disk; an empty one when the file is missing or cannot be
// read (reads then give their defaults).
IniDocument Load(const QString &fileName)
{
    return IniDocument::Parse(ReadBytes(fileName).value_or(QByteArray()));
}

void Check(const std::optional<QString> &problem)
{
    if (problem)
        throw EIniFileException(*problem);
}

} // namespace

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    const std::optional<QString> value = Load(FFileName).Value(section, key);
    if (!value)
        return defaultValue;
    return ParseIniNumber(*value).value_or(defaultValue);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    const std::optional<QString> value = Load(FFileName).Value(section, key);
    if (!value)
        return defaultValue;
    const std::optional<int> number = ParseIniInteger(*value);
    return number ? *number != 0 : defaultValue;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return Load(FFileName).Value(section, key).value_or(defaultValue);
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Load(FFileName).HasKeys(section);
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Check(IniDocument::CheckSectionName(section));
    Check(IniDocument::CheckKeyName(key));
    Check(IniDocument::CheckValue(value));
    Change([&](IniDocument &document) {
        document.SetValue(section, key, value);
        return true;
    });
}

void TIniFile::EraseSection(const QString &section)
{
    Change([&](IniDocument &document) { return document.EraseSection(section); });
}

void TIniFile::Change(const std::function<bool(IniDocument &)> &change)
{
    const QString target = ResolveWriteTarget(FFileName);
    const EIniFileException cannotWrite(FFileName + QStringLiteral(" に書き込めません"));

    // Another instance may change the file between our read and our write;
    // the lock makes each read-modify-write whole. The lock file sits beside
    // the target, as the file itself is replaced on every write.
    FileLock lock(target + QStringLiteral(".lock"));
    if (!lock.IsLocked())
        throw cannotWrite;

    // A file that exists but cannot be read must not be replaced by what
    // little we would know of it.
    const std::optional<QByteArray> bytes = ReadBytes(target);
    if (!bytes)
        throw cannotWrite;
    IniDocument document = IniDocument::Parse(*bytes);
    if (!change(document))
        return;  // nothing to change: the file stays untouched
    if (IsReadOnlyFile(target) || !ReplaceFileContents(target, document.Serialize()))
        throw cannotWrite;
}
