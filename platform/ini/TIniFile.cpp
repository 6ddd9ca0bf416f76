#include "platform/ini/TIniFile.h"

#include "platform/errors/Exception.h"
#include "platform/files/NativeFileName.h"
#include "platform/ini/AtomicFile.h"
#include "platform/ini/FileLock.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/IniValueForms.h"
#include "platform/ini/SettingsFileRead.h"

#include <chrono>
#include <ctime>

namespace {

// How long a write waits for another instance's lock before it fails.
constexpr std::chrono::milliseconds LockWait(3000);

// A file whose last change is more recent than this may change again within
// the same tick of its file system's clock (2 s on FAT) without a new time.
constexpr long long UnsettledSeconds = 3;

bool IsSettled(const FileStamp &stamp)
{
    const FileAgeClock &clock = FileAgeClockSeam().Replacement();
    const time_t now = std::chrono::system_clock::to_time_t(clock ? clock() : std::chrono::system_clock::now());
    const time_t latest = std::max(stamp.Modified.tv_sec, stamp.Changed.tv_sec);
    return now - latest > UnsettledSeconds;
}

void Check(const std::optional<QString> &problem)
{
    if (problem)
        throw EIniFileException(*problem);
}

} // namespace

ReplaceableSeam<FileAgeClock> &FileAgeClockSeam()
{
    static ReplaceableSeam<FileAgeClock> seam;
    return seam;
}

struct TIniFile::Snapshot
{
    FileStamp Stamp;
    bool Settled = false;
    QByteArray Bytes;
    IniDocument Document;
};

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)), FNativeName(EncodeFileName(FFileName)) {}

TIniFile::~TIniFile() = default;

const IniDocument &TIniFile::Document() const
{
    const auto keep = [this](SettingsFileContents contents) -> const IniDocument & {
        const bool usable = contents.State == SettingsFileContents::Usable;
        if (FSnapshot && usable && FSnapshot->Bytes == contents.Bytes) {
            FSnapshot->Stamp = contents.Stamp;
            FSnapshot->Settled = IsSettled(contents.Stamp);
        } else {
            // A missing or unusable file is an empty one for reads.
            IniDocument document = IniDocument::Parse(usable ? contents.Bytes : QByteArray());
            FSnapshot = std::make_unique<Snapshot>(
                Snapshot{contents.Stamp, usable && IsSettled(contents.Stamp), std::move(contents.Bytes), std::move(document)});
        }
        return FSnapshot->Document;
    };
    if (!FNativeName.startsWith('/'))
        return keep({});
    if (FSnapshot && FSnapshot->Settled) {
        const std::optional<struct stat> status = StatusOf(FNativeName);
        if (status && FileStamp::Of(*status) == FSnapshot->Stamp)
            return FSnapshot->Document;
    }
    return keep(ReadSettingsFile(FNativeName));
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    const std::optional<QString> value = Document().Value(section, key);
    if (!value)
        return defaultValue;
    return ParseIniNumber(*value).value_or(defaultValue);
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    const std::optional<QString> value = Document().Value(section, key);
    if (!value)
        return defaultValue;
    const std::optional<int> number = ParseIniInteger(*value);
    return number ? *number != 0 : defaultValue;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return Document().Value(section, key).value_or(defaultValue);
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Document().HasKeys(section);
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
        return document.SetValue(section, key, value) ? Outcome::Changed : Outcome::Refused;
    });
}

void TIniFile::EraseSection(const QString &section)
{
    Change([&](IniDocument &document) {
        switch (document.EraseSection(section)) {
        case IniDocument::Erase::Erased:
            return Outcome::Changed;
        case IniDocument::Erase::NoSuchSection:
            return Outcome::Unchanged;
        case IniDocument::Erase::Refused:
            break;
        }
        return Outcome::Refused;
    });
}

void TIniFile::Change(const std::function<Outcome(IniDocument &)> &change)
{
    const EIniFileException cannotWrite(DisplayFileName(FNativeName) + QStringLiteral(" に書き込めません"));
    // What the file reads as when it cannot be read: a change that has
    // nothing to do there (erasing a section it lacks) is no failure.
    const auto refuseUnlessNothingToDo = [&] {
        IniDocument empty = IniDocument::Parse({});
        if (change(empty) != Outcome::Unchanged)
            throw cannotWrite;
    };
    if (!FNativeName.startsWith('/')) {
        refuseUnlessNothingToDo();
        return;
    }
    const QByteArray target = ResolveWriteTarget(FNativeName);
    const std::optional<struct stat> existing = StatusOf(target);
    if (existing && !IsSettingsFile(*existing)) {
        refuseUnlessNothingToDo();
        return;
    }

    // Another instance may change the file between our read and our write;
    // the lock makes each read-modify-write whole. The lock file sits beside
    // the target, as the file itself is replaced on every write.
    const FileLock lock(target + ".lock", existing ? &*existing : nullptr, LockWait);
    if (lock.Result() == FileLock::State::Busy)
        throw cannotWrite;

    // A file that exists but cannot be read must not be replaced by what
    // little we would know of it.
    const SettingsFileContents contents = ReadSettingsFile(target);
    if (contents.State == SettingsFileContents::Unusable) {
        refuseUnlessNothingToDo();
        return;
    }
    IniDocument document = IniDocument::Parse(contents.Bytes);
    switch (change(document)) {
    case Outcome::Unchanged:
        return;  // the file stays untouched
    case Outcome::Refused:
        throw cannotWrite;
    case Outcome::Changed:
        break;
    }
    const QByteArray bytes = document.Serialize();
    // The status the read took from the file it opened serves both checks
    // below, rather than a new look up of the path for each.
    const struct stat *read = contents.State == SettingsFileContents::Usable ? &contents.Status : nullptr;
    if (bytes.size() > MaxSettingsFileSize || (read && IsReadOnlyFile(target, *read))
        || !ReplaceFileContents(target, bytes, contents.Bytes, read, lock.Result() == FileLock::State::Locked))
        throw cannotWrite;
    FSnapshot.reset();
}
