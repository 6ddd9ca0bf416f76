// Reads a settings file made of arbitrary bytes, then writes one key and
// erases its section: every read must survive any input, a written value must
// read back unchanged, and no other value may change on the way.

#include "platform/errors/Exception.h"
#include "platform/ini/TIniFile.h"
#include "tests/fuzz/IniFuzzNames.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

using namespace IniFuzz;

namespace {

[[noreturn]] void Fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "IniFile_fuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// One directory for the whole run; /dev/shm keeps the many flushes cheap.
const QString &SettingsPath()
{
    static QTemporaryDir directory(
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath())
        + QStringLiteral("/vespera-ini-fuzz-XXXXXX"));
    static const QString path = directory.path() + QStringLiteral("/Vespera.ini");
    if (!directory.isValid())
        Fail("cannot make a temporary directory");
    return path;
}

struct Probe
{
    QString Section;
    QString Key;
    QString Value;
};

const QString Missing = QStringLiteral("\x01missing");

void ReadProbe(const TIniFile &ini, Probe &probe)
{
    probe.Value = ini.ReadString(probe.Section, probe.Key, Missing);
    const double number = ini.ReadFloat(probe.Section, probe.Key, -7.0);
    // A number whose truncation does not fit 32 bits reads as the default.
    if (!std::isfinite(number) || number <= -2147483649.0 || number >= 2147483648.0)
        Fail("ReadFloat gave a value out of range for", probe.Section + u'/' + probe.Key);
    (void)ini.ReadBool(probe.Section, probe.Key, true);
    (void)ini.SectionExists(probe.Section);
}

void ExpectUnchanged(const TIniFile &ini, const QList<Probe> &probes, const QString &section,
                     const QString &key, const char *after)
{
    for (const Probe &probe : probes) {
        if (SameName(probe.Section, section) && (key.isEmpty() || SameName(probe.Key, key)))
            continue;
        const QString now = ini.ReadString(probe.Section, probe.Key, Missing);
        if (now != probe.Value)
            Fail(after, probe.Section + u'/' + probe.Key + QStringLiteral(" was «") + probe.Value + QStringLiteral("» now «") + now + u'»');
    }
}

const QString Values[] = {
    QStringLiteral("2000/1/2 3:4:5"),
    QStringLiteral("誕生日"),
    QStringLiteral("𠀋🎂 ｶﾅ mixed"),  // not all of it fits Shift-JIS
    QString(),
    QStringLiteral("a=b;c"),
    QStringLiteral("\"quoted\""),
    QStringLiteral("[NotASection]"),
    QStringLiteral("inner  blanks\tkept"),
    QString(3000, u'長'),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = SettingsPath();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            Fail("cannot write the input file");
    }

    const auto [inputSection, inputKey] = NamesOf(bytes);
    QList<Probe> probes = {
        {QStringLiteral("Window"), QStringLiteral("Top"), {}},
        {QStringLiteral("window"), QStringLiteral("MenuHide"), {}},
        {QStringLiteral("Common"), QStringLiteral("ActiveTarget"), {}},
        {QStringLiteral("Target1"), QStringLiteral("Comment"), {}},
        {QStringLiteral("TARGET1"), QStringLiteral("date"), {}},
        {QStringLiteral("Target3"), QStringLiteral("Comment"), {}},
    };
    if (!inputSection.isEmpty())
        probes.append({inputSection, inputKey.isEmpty() ? QStringLiteral("Comment") : inputKey, {}});

    try {
        TIniFile ini(path);
        for (Probe &probe : probes)
            ReadProbe(ini, probe);

        // Write into a section of the input when it has one, else a new one.
        const unsigned choice = size == 0 ? 0 : data[size / 2];
        const QString section = !inputSection.isEmpty() && (choice & 1) ? inputSection : QStringLiteral("Target-1");
        const QString key = !inputKey.isEmpty() && (choice & 2) ? inputKey : QStringLiteral("Comment");
        const QString &value = Values[choice % std::size(Values)];

        try {
            ini.WriteString(section, key, value);
        } catch (const EIniFileException &) {
            // A file that no line form can take this text in (a key whose
            // name would read differently, a UTF-32 or cut UTF-16 file)
            // refuses the write and stays as it was.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
                Fail("a refused write changed the file");
            const bool oddForm = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
                                 || bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4));
            if (!oddForm && IsAscii(section + key + value))
                Fail("a write of ASCII text was refused:", section + u'/' + key);
            return 0;
        }
        if (const QString back = ini.ReadString(section, key, Missing); back != value)
            Fail("a written value read back differently:", section + u'/' + key + QStringLiteral(" «") + back + u'»');
        if (!ini.SectionExists(section))
            Fail("a section just written does not exist:", section);
        ExpectUnchanged(ini, probes, section, key, "a write changed another value:");

        const QByteArray written = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        try {
            ini.EraseSection(section);
        } catch (const EIniFileException &) {
            // Refused only where the erase would uncover the bytes of a
            // byte-order mark that no mark in front can keep.
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != written)
                Fail("a refused erase changed the file");
            return 0;
        }
        if (ini.SectionExists(section))
            Fail("an erased section still exists:", section);
        if (ini.ReadString(section, key, Missing) != Missing)
            Fail("a key of an erased section still reads:", section + u'/' + key);
        ExpectUnchanged(ini, probes, section, QString(), "an erase changed another section:");
    } catch (const std::exception &error) {
        Fail("unexpected error:", QString::fromUtf8(error.what()));
    }
    return 0;
}
