#pragma once

// How the bytes of a settings file changed, cut into lines independently of
// the code under test: a write may change one key line after its "=" or add
// lines at one place, an erase may only remove lines; every other line must
// keep its bytes, and read as it did. Shared by the document tests and the
// document fuzz target.

#include "platform/ini/IniLineReading.h"
#include "platform/ini/IniValueForms.h"
#include "platform/ini/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace IniLineDiff {

struct Lines
{
    QByteArray Bom;
    qsizetype Width = 1;           // bytes per code unit
    bool BigEndian = false;
    std::vector<QByteArray> Items;  // each line with its line end
};

inline bool StartsWith(const QByteArray &bytes, const char *prefix, qsizetype size)
{
    return bytes.startsWith(QByteArrayView(prefix, size));
}

// Nothing for a UTF-32 file, which has no lines for this program.
inline Lines Split(const QByteArray &bytes)
{
    Lines lines;
    if (StartsWith(bytes, "\xFF\xFE\x00\x00", 4) || StartsWith(bytes, "\x00\x00\xFE\xFF", 4)) {
        lines.Bom = bytes;
        return lines;
    }
    if (StartsWith(bytes, "\xFF\xFE", 2) || StartsWith(bytes, "\xFE\xFF", 2)) {
        lines.Bom = bytes.left(2);
        lines.Width = 2;
        lines.BigEndian = bytes[0] == '\xFE';
    } else if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
        lines.Bom = bytes.left(3);
    }
    const auto unit = [&](qsizetype pos) -> int {
        if (pos + lines.Width > bytes.size())
            return -1;
        if (lines.Width == 1)
            return static_cast<unsigned char>(bytes[pos]);
        const int a = static_cast<unsigned char>(bytes[pos]), b = static_cast<unsigned char>(bytes[pos + 1]);
        return lines.BigEndian ? (a << 8) | b : (b << 8) | a;
    };
    qsizetype start = lines.Bom.size();
    qsizetype pos = start;
    while (pos < bytes.size()) {
        const int c = unit(pos);
        if (c < 0)
            break;
        pos += lines.Width;
        if (c == '\r' && unit(pos) == '\n')
            pos += lines.Width;
        if (c == '\r' || c == '\n') {
            lines.Items.push_back(bytes.mid(start, pos - start));
            start = pos;
        }
    }
    if (start < bytes.size())
        lines.Items.push_back(bytes.mid(start));
    return lines;
}

// The bytes of a line up to and with its first "=" unit, or the whole line.
inline QByteArray KeyPart(const QByteArray &line, const Lines &form)
{
    for (qsizetype pos = 0; pos + form.Width <= line.size(); pos += form.Width) {
        const bool equals = form.Width == 1 ? line[pos] == '='
                                            : line[pos + (form.BigEndian ? 1 : 0)] == '='
                                                  && line[pos + (form.BigEndian ? 0 : 1)] == 0;
        if (equals)
            return line.left(pos + form.Width);
    }
    return line;
}

inline bool IsLineEnd(const QByteArray &bytes, const Lines &form)
{
    if (form.Width == 1)
        return bytes == "\n" || bytes == "\r" || bytes == "\r\n";
    const QByteArray cr = form.BigEndian ? QByteArray("\0\r", 2) : QByteArray("\r\0", 2);
    const QByteArray lf = form.BigEndian ? QByteArray("\0\n", 2) : QByteArray("\n\0", 2);
    return bytes == cr || bytes == lf || bytes == cr + lf;
}

// The line's bytes without its line end.
inline QByteArray Text(const QByteArray &line, const Lines &form)
{
    QByteArray text = line;
    for (int units = 0; units < 2 && text.size() >= form.Width; ++units) {
        const QByteArray last = text.right(form.Width);
        if (!IsLineEnd(last, form))
            break;
        text.chop(form.Width);
    }
    return text;
}

// Each line's text as this program reads it, by the rule of the file.
inline std::vector<QString> Readings(const Lines &lines)
{
    std::vector<QString> texts;
    if (lines.Width == 2) {
        TextCodec utf16(lines.BigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
        for (const QByteArray &line : lines.Items)
            texts.push_back(utf16.Decode(Text(line, lines)));
        return texts;
    }
    std::vector<QByteArray> bytes;
    for (const QByteArray &line : lines.Items)
        bytes.push_back(Text(line, lines));
    const std::vector<QByteArrayView> views(bytes.begin(), bytes.end());
    for (LineReading &reading : ReadIniLines(views, lines.Bom == "\xEF\xBB\xBF"))
        texts.push_back(std::move(reading.Text));
    return texts;
}

// Whether a line of the file reads as it does because of the others (it
// reads as both UTF-8 and CP932, or as neither): a change elsewhere can turn
// its reading, so a write that would may be refused.
inline bool HasLinesReadByTheFile(const Lines &lines)
{
    if (lines.Width == 2)
        return false;
    std::vector<QByteArray> bytes;
    for (const QByteArray &line : lines.Items)
        bytes.push_back(Text(line, lines));
    const std::vector<QByteArrayView> views(bytes.begin(), bytes.end());
    for (const LineReading &reading : ReadIniLines(views, lines.Bom == "\xEF\xBB\xBF"))
        if (reading.DependsOnFile)
            return true;
    return false;
}

struct Written
{
    QString Key;
    QString Value;
};

// Whether the text is a line of the key with the value.
inline bool IsWrittenLine(const QString &text, const Written &written)
{
    const qsizetype equals = text.indexOf(u'=');
    return equals > 0 && IniNamesEqual(TrimIniBlanks(QStringView(text).first(equals)), written.Key)
           && UnquoteIniValue(QStringView(text).sliced(equals + 1)) == written.Value;
}

// Empty when every line of after whose bytes a line of before holds reads
// as that line did. After a write, the written line may have kept its bytes
// (a UTF-8 BOM now in front) and read as written.
inline QString ReadingProblem(const QByteArray &beforeBytes, const QByteArray &afterBytes,
                              const std::optional<Written> &written = std::nullopt)
{
    const Lines before = Split(beforeBytes), after = Split(afterBytes);
    const std::vector<QString> was = Readings(before), is = Readings(after);
    std::map<QByteArray, QString> reading;
    for (size_t i = 0; i < was.size(); ++i)
        reading.emplace(Text(before.Items[i], before), was[i]);
    std::map<QByteArray, int> copies;
    for (const QByteArray &line : after.Items)
        ++copies[Text(line, after)];
    for (size_t i = 0; i < is.size(); ++i) {
        const QByteArray text = Text(after.Items[i], after);
        const auto found = reading.find(text);
        if (found == reading.end() || found->second == is[i])
            continue;
        if (written && copies[text] == 1 && IsWrittenLine(is[i], *written))
            continue;
        return QStringLiteral("a line kept its bytes but reads \u00AB%1\u00BB, not \u00AB%2\u00BB").arg(is[i], found->second);
    }
    return {};
}

// A BOM may only be added, as a UTF-8 one to a file without any.
inline QString BomProblem(const Lines &before, const Lines &after)
{
    if (before.Bom == after.Bom || (before.Bom.isEmpty() && after.Bom == "\xEF\xBB\xBF"))
        return {};
    return QStringLiteral("the byte-order mark changed");
}

// Empty when after is before with one key line's value changed (or written
// again as it was), or with one or two lines added at one place (the line
// before them may gain a line end).
inline QString WriteProblem(const QByteArray &beforeBytes, const QByteArray &afterBytes)
{
    const Lines before = Split(beforeBytes), after = Split(afterBytes);
    if (QString problem = BomProblem(before, after); !problem.isEmpty())
        return problem;
    const auto &b = before.Items, &a = after.Items;
    size_t prefix = 0;
    while (prefix < b.size() && prefix < a.size() && b[prefix] == a[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < b.size() - prefix && suffix < a.size() - prefix && b[b.size() - 1 - suffix] == a[a.size() - 1 - suffix])
        ++suffix;
    const size_t removed = b.size() - prefix - suffix, added = a.size() - prefix - suffix;
    if (removed == 1 && added == 1) {
        const QByteArray key = KeyPart(b[prefix], before);
        if (key != b[prefix] && a[prefix].startsWith(key))
            return {};
        return QStringLiteral("a line changed before its \"=\"");
    }
    if (removed == 0 && added <= 2)  // none: the value was already there
        return {};
    // The last line, without a line end, gained one before the new lines.
    if (removed == 1 && prefix + 1 == b.size() && (added == 2 || added == 3) && a[prefix].startsWith(b[prefix])
        && IsLineEnd(a[prefix].sliced(b[prefix].size()), after))
        return {};
    return QStringLiteral("lines other than the written one changed");
}

// Empty when after is before with lines removed and nothing else changed.
inline QString EraseProblem(const QByteArray &beforeBytes, const QByteArray &afterBytes)
{
    const Lines before = Split(beforeBytes), after = Split(afterBytes);
    if (QString problem = BomProblem(before, after); !problem.isEmpty())
        return problem;
    size_t next = 0;
    for (const QByteArray &line : after.Items) {
        while (next < before.Items.size() && before.Items[next] != line)
            ++next;
        if (next == before.Items.size())
            return QStringLiteral("an erase changed a line it kept");
        ++next;
    }
    return {};
}

} // namespace IniLineDiff
