// Parses a settings file made of arbitrary bytes in memory, then writes one
// key or erases one section: parsing then serialising gives the same bytes,
// a written value reads back exactly, every other value reads as before, and
// every line that was not asked to change keeps its bytes and reads as it
// did (a change may alter what decides how other lines read). A first byte
// below 8 turns the rest into another form of file: with a UTF-8 BOM, as
// UTF-16 (either byte order), or with its lines turned into CP932 (every
// second line, or all), so that all encodings and mixed files are reached.

#include "platform/ini/IniDocument.h"
#include "platform/ini/TextCodec.h"
#include "tests/fuzz/IniFuzzNames.h"
#include "tests/support/IniLineDiff.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace IniFuzz;

namespace {

[[noreturn]] void Fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "IniDocument_fuzz: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

QByteArray Utf16(const QString &text, bool bigEndian)
{
    TextCodec codec(bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + *codec.Encode(text);
}

// Lines of UTF-8 text turned into CP932 where it holds them.
QByteArray ToCp932(const QByteArray &utf8, bool everySecondLine)
{
    TextCodec codec(TextEncoding::Cp932);
    QList<QByteArray> lines = utf8.split('\n');
    for (qsizetype i = everySecondLine ? 1 : 0; i < lines.size(); i += everySecondLine ? 2 : 1)
        if (std::optional<QByteArray> cp932 = codec.Encode(QString::fromUtf8(lines[i])))
            lines[i] = *cp932;
    return lines.join('\n');
}

QByteArray Input(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (bytes.isEmpty() || static_cast<unsigned char>(bytes[0]) >= 8)
        return bytes;
    const QByteArray rest = bytes.mid(1);
    switch (bytes[0]) {
    case 1:
        return "\xEF\xBB\xBF" + rest;
    case 2:
        return Utf16(QString::fromUtf8(rest), false);
    case 3:
        return Utf16(QString::fromUtf8(rest), true);
    case 4:
        return ToCp932(rest, true);
    case 5:
        return ToCp932(rest, false);
    default:
        return rest;
    }
}

const QString Values[] = {
    QStringLiteral("2000/1/2 3:4:5"), QStringLiteral("誕生日"),     QStringLiteral("ﾃｽ"),
    QStringLiteral("ﾄｷﾒｷ"),           QStringLiteral("テスト試験"), QStringLiteral("café"),
    QStringLiteral("𠀋🎂 ｶﾅ mixed"),  QString(),                    QStringLiteral("\"quoted\""),
    QStringLiteral(" blanks "),       QStringLiteral("〜¥"),        QStringLiteral("ý"),
};

struct Probe
{
    QString Section;
    QString Key;
    std::optional<QString> Value;
};

void ExpectOthersUnchanged(const IniDocument &document, const QList<Probe> &probes, const QString &section,
                           const QString &key, const char *after)
{
    for (const Probe &probe : probes) {
        if (SameName(probe.Section, section) && (key.isNull() || SameName(probe.Key, key)))
            continue;
        if (document.Value(probe.Section, probe.Key) != probe.Value)
            Fail(after, probe.Section + u'/' + probe.Key);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Input(data, size);
    const IniDocument original = IniDocument::Parse(bytes);
    if (original.Serialize() != bytes)
        Fail("parsing then serialising changed the bytes");

    const auto [inputSection, inputKey] = NamesOf(bytes);
    QList<Probe> probes;
    for (const QString &section : {QStringLiteral("Target1"), QStringLiteral("Window"), inputSection})
        for (const QString &key : {QStringLiteral("Comment"), QStringLiteral("Top"), inputKey})
            if (!section.isEmpty() && !key.isEmpty())
                probes.append({section, key, original.Value(section, key)});

    const unsigned choice = size == 0 ? 0 : data[size - 1];
    const QString section = !inputSection.isEmpty() && (choice & 1) ? inputSection : QStringLiteral("Target1");
    const QString key = !inputKey.isEmpty() && (choice & 2) ? inputKey : QStringLiteral("Comment");
    const QString &value = Values[(choice >> 3) % std::size(Values)];

    if (choice & 4) {
        IniDocument erased = original;
        const IniDocument::Erase result = erased.EraseSection(section);
        const QByteArray after = erased.Serialize();
        if (result != IniDocument::Erase::Erased) {
            if (after != bytes)
                Fail("an erase that did nothing changed the file");
            if (result == IniDocument::Erase::NoSuchSection && original.HasKeys(section))
                Fail("an erase found no section that has keys:", section);
            return 0;
        }
        const IniDocument reread = IniDocument::Parse(after);
        if (reread.Serialize() != after)
            Fail("an erased file does not serialise to itself");
        if (reread.HasKeys(section))
            Fail("an erased section still has keys:", section);
        ExpectOthersUnchanged(reread, probes, section, QString(), "an erase changed another section:");
        if (const QString problem = IniLineDiff::EraseProblem(bytes, after); !problem.isEmpty())
            Fail("erase:", problem);
        if (const QString problem = IniLineDiff::ReadingProblem(bytes, after); !problem.isEmpty())
            Fail("erase:", problem);
        return 0;
    }

    IniDocument written = original;
    const bool done = written.SetValue(section, key, value);
    const QByteArray after = written.Serialize();
    if (!done) {
        if (after != bytes)
            Fail("a refused write changed the file");
        const IniLineDiff::Lines lines = IniLineDiff::Split(bytes);
        const bool oddUtf16 = lines.Width == 2 && bytes.size() % 2;
        // ASCII text is refused only where taking it would turn how another
        // line reads (the only line that shows the file's writer goes).
        if (original.IsWritable() && !oddUtf16 && IsAscii(section + key + value)
            && !IniLineDiff::HasLinesReadByTheFile(lines))
            Fail("a write of ASCII text was refused:", section + u'/' + key);
        return 0;
    }
    if (!original.IsWritable())
        Fail("a file of an encoding this program does not write took a write");
    const IniDocument reread = IniDocument::Parse(after);
    if (reread.Serialize() != after)
        Fail("a written file does not serialise to itself");
    if (reread.Value(section, key) != value)
        Fail("a written value read back differently:", section + u'/' + key + QStringLiteral(" «")
                                                           + reread.Value(section, key).value_or("<none>") + u'»');
    if (!reread.HasKeys(section))
        Fail("a section just written has no keys:", section);
    ExpectOthersUnchanged(reread, probes, section, key, "a write changed another value:");
    if (const QString problem = IniLineDiff::WriteProblem(bytes, after); !problem.isEmpty())
        Fail("write:", problem);
    if (const QString problem = IniLineDiff::ReadingProblem(bytes, after, IniLineDiff::Written{key, value});
        !problem.isEmpty())
        Fail("write:", problem);
    return 0;
}
