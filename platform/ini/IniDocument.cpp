/*
 * Parses an INI file into lines that keep their exact bytes, so that edits change only the lines
 * they touch and Serialize reproduces every other byte. Parse detects a byte-order mark, splits
 * the body at LF and CR code units, and decodes each line. Byte files go through ReadIniLines
 * using file-wide context, and UTF-16 files go through a codec. Take then sorts each line into
 * section, key or other. SetValue and EraseSection accept a change only when the new lines read
 * back as intended and no file-dependent line reads differently under the changed evidence.
 * Otherwise they try another encoding or a UTF-8 mark, or refuse. UTF-32 files are kept as raw
 * bytes and never edited.
 */
#include "platform/ini/IniDocument.h"

#include "platform/ini/IniValueForms.h"

#include <algorithm>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");
const QByteArray Utf16LeBom("\xFF\xFE");
const QByteArray Utf16BeBom("\xFE\xFF");
const QByteArray Utf32LeBom("\xFF\xFE\x00\x00", 4);
const QByteArray Utf32BeBom("\x00\x00\xFE\xFF", 4);

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

QString Quoted(const QString &text)
{
    return u'\'' + text + u'\'';
}

// The decoders of one parse or change: made once, as iconv's are costly.
class IniLineDecoder
{
public:
    // UTF-16 lines are decoded by the codec; all other lines go to IniLineReader with the given
    // context.
    IniLineDecoder(TextEncoding encoding, IniFileContext context) : FReader(context), FCodec(encoding) {}

    LineReading Read(QByteArrayView bytes)
    {
        if (FCodec.Encoding() == TextEncoding::Utf16Le || FCodec.Encoding() == TextEncoding::Utf16Be) {
            bool clean = false;
            QString text = FCodec.Decode(bytes, &clean);
            // A clean UTF-16 decode is labelled Utf8 and a lossy one Undecodable, the same labels
            // that byte lines get.
            return {std::move(text), clean ? LineEncoding::Utf8 : LineEncoding::Undecodable};
        }
        return FReader.Read(bytes);
    }

private:
    IniLineReader FReader;
    TextCodec FCodec;
};

// Both a UTF-8 mark and no mark give Utf8.
TextEncoding UnitEncoding(const QByteArray &bom)
{
    if (bom == Utf16LeBom)
        return TextEncoding::Utf16Le;
    if (bom == Utf16BeBom)
        return TextEncoding::Utf16Be;
    return TextEncoding::Utf8;
}

} // namespace

IniDocument::Form IniDocument::DetectForm(QByteArrayView bytes, QByteArray &bom)
{
    bom.clear();
    // The UTF-32 LE mark begins with the UTF-16 LE mark, so UTF-32 must be ruled out first.
    if (bytes.startsWith(Utf32LeBom) || bytes.startsWith(Utf32BeBom))
        return Form::Unsupported;
    for (const QByteArray *mark : {&Utf16LeBom, &Utf16BeBom, &Utf8Bom}) {
        if (bytes.startsWith(*mark)) {
            bom = *mark;
            break;
        }
    }
    const TextEncoding encoding = UnitEncoding(bom);
    return encoding == TextEncoding::Utf16Le   ? Form::Utf16Le
           : encoding == TextEncoding::Utf16Be ? Form::Utf16Be
                                               : Form::Bytes;
}

IniDocument IniDocument::Parse(const QByteArray &bytes)
{
    IniDocument document;
    document.FForm = DetectForm(bytes, document.FBom);
    if (document.FForm == Form::Unsupported) {
        document.FUnsupported = bytes;
        return document;
    }
    const TextEncoding encoding = UnitEncoding(document.FBom);

    // Lines are cut at the code units LF and CR, one or two bytes wide.
    const QByteArrayView body = QByteArrayView(bytes).sliced(document.FBom.size());
    // A code unit is 1 byte in a byte file and 2 bytes in UTF-16.
    const qsizetype width = document.FForm == Form::Bytes ? 1 : 2;
    // Returns -1 when fewer than width bytes remain. In UTF-16 LE, the bytes 0A 00 give 0x000A.
    const auto unitAt = [&](qsizetype pos) -> int {
        if (pos + width > body.size())
            return -1;
        if (width == 1)
            return static_cast<unsigned char>(body[pos]);
        const auto first = static_cast<unsigned char>(body[pos]), second = static_cast<unsigned char>(body[pos + 1]);
        return document.FForm == Form::Utf16Be ? (first << 8) | second : (second << 8) | first;
    };
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = start;
        int unit;
        while ((unit = unitAt(end)) >= 0 && unit != '\n' && unit != '\r')
            end += width;
        // An odd trailing byte in a UTF-16 file stays with its line, so no byte is lost.
        if (unit < 0)
            end = body.size();  // a last odd byte stays with its line
        Line line;
        line.Text = body.sliced(start, end - start).toByteArray();
        qsizetype next = end;
        if (end < body.size()) {
            next = end + width;
            // CR LF counts as one line end; a lone CR or a lone LF also ends a line.
            if (unit == '\r' && unitAt(next) == '\n')
                next += width;
            // A last line without a line break keeps an empty End.
            line.End = body.sliced(end, next - end).toByteArray();
        }
        document.FLines.push_back(std::move(line));
        start = next;
    }

    if (document.FForm == Form::Bytes) {
        std::vector<QByteArrayView> texts;
        texts.reserve(document.FLines.size());
        for (const Line &line : document.FLines)
            texts.push_back(line.Text);
        // Byte lines are read together so that evidence from the whole file decides how ambiguous
        // lines read. The UTF-8 mark is passed along.
        std::vector<LineReading> readings = ReadIniLines(texts, document.FBom == Utf8Bom);
        for (size_t i = 0; i < readings.size(); ++i)
            Take(document.FLines[i], std::move(readings[i]));
    } else {
        IniLineDecoder decoder(encoding, {});
        for (Line &line : document.FLines)
            Take(line, decoder.Read(line.Text));
    }
    return document;
}

// Blank lines and lines starting with ';' after blanks are Other. A '[' with no ']' is also Other,
// even if the line contains '='. A key needs a non-empty trimmed name before the first '='.
void IniDocument::Take(Line &line, LineReading reading)
{
    line.Decoded = std::move(reading.Text);
    line.Encoding = reading.Encoding;
    line.Evidence = reading.Evidence;
    line.DependsOnFile = reading.DependsOnFile;
    line.LineKind = Kind::Other;
    line.Name.clear();

    const QString &text = line.Decoded;
    qsizetype first = 0;
    while (first < text.size() && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    if (first == text.size() || text[first] == u';')
        return;
    if (text[first] == u'[') {
        const qsizetype close = text.indexOf(u']', first + 1);
        if (close >= 0) {
            line.LineKind = Kind::Section;
            line.Name = TrimIniBlanks(QStringView(text).sliced(first + 1, close - first - 1)).toString();
        }
        return;
    }
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return;
    const QString name = TrimIniBlanks(QStringView(text).first(equals)).toString();
    if (name.isEmpty())
        return;
    line.LineKind = Kind::Key;
    line.Name = name;
}

// BOM plus each line's Text and End, so an unedited document returns exactly the bytes it was
// parsed from.
QByteArray IniDocument::Serialize() const
{
    if (FForm == Form::Unsupported)
        return FUnsupported;
    QByteArray bytes = FBom;
    for (const Line &line : FLines) {
        bytes += line.Text;
        bytes += line.End;
    }
    return bytes;
}

// Returns the first matching key in any header of that name, including repeated headers. Keys
// before the first header never match, because inSection starts false.
qsizetype IniDocument::FindKey(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(FLines.size()); ++i) {
        const Line &line = FLines[i];
        if (line.LineKind == Kind::Section)
            inSection = IniNamesEqual(line.Name, section);
        else if (inSection && line.LineKind == Kind::Key && IniNamesEqual(line.Name, key))
            return i;
    }
    return -1;
}

qsizetype IniDocument::FindSection(const QString &section) const
{
    for (qsizetype i = 0; i < qsizetype(FLines.size()); ++i)
        if (FLines[i].LineKind == Kind::Section && IniNamesEqual(FLines[i].Name, section))
            return i;
    return -1;
}

// Returns the index just past the section's last key, so that comments and blanks after it stay
// below an added key. For example, with a header at 3, keys at 4 and 5, a blank line at 6 and the
// next header at 7, the result is 6.
qsizetype IniDocument::EndOfKeys(qsizetype header) const
{
    qsizetype end = header + 1;
    for (qsizetype i = header + 1; i < qsizetype(FLines.size()) && FLines[i].LineKind != Kind::Section; ++i)
        if (FLines[i].LineKind == Kind::Key)
            end = i + 1;
    return end;
}

std::optional<QString> IniDocument::Value(const QString &section, const QString &key) const
{
    const qsizetype index = FindKey(TrimIniBlanks(section).toString(), TrimIniBlanks(key).toString());
    if (index < 0)
        return std::nullopt;
    const QString &text = FLines[index].Decoded;
    // The value is the decoded text after the first '=', unquoted.
    return UnquoteIniValue(QStringView(text).sliced(text.indexOf(u'=') + 1));
}

bool IniDocument::HasKeys(const QString &section) const
{
    const QString wanted = TrimIniBlanks(section).toString();
    bool inSection = false;
    for (const Line &line : FLines) {
        if (line.LineKind == Kind::Section)
            inSection = IniNamesEqual(line.Name, wanted);
        else if (inSection && line.LineKind == Kind::Key)
            return true;
    }
    return false;
}

// New lines reuse the file's first existing line end, so a CRLF file stays CRLF.
QByteArray IniDocument::NewLineEnd() const
{
    for (const Line &line : FLines)
        if (!line.End.isEmpty())
            return line.End;
    switch (FForm) {
    case Form::Utf16Le:
        return QByteArray("\r\0\n\0", 4);
    case Form::Utf16Be:
        return QByteArray("\0\r\0\n", 4);
    default:
        return "\n";
    }
}

// The order in which SetValue tries encodings. Cp932 comes first only without a mark and when more
// lines read as Cp932 than as UTF-8.
std::vector<TextEncoding> IniDocument::LineEncodings() const
{
    switch (FForm) {
    case Form::Utf16Le:
        return {TextEncoding::Utf16Le};
    case Form::Utf16Be:
        return {TextEncoding::Utf16Be};
    case Form::Unsupported:
        return {};
    case Form::Bytes:
        break;
    }
    qsizetype utf8 = 0, cp932 = 0;
    for (const Line &line : FLines) {
        utf8 += line.Encoding == LineEncoding::Utf8;
        cp932 += line.Encoding == LineEncoding::Cp932;
    }
    if (FBom.isEmpty() && cp932 > utf8)
        return {TextEncoding::Cp932, TextEncoding::Utf8};
    return {TextEncoding::Utf8, TextEncoding::Cp932};
}

// Returns nullopt when the codec cannot encode the text. For an existing key, the bytes up to and
// including '=' are kept and only the value is re-encoded.
std::optional<IniDocument::Written> IniDocument::Compose(const Line *kept, const QString &text,
                                                         TextCodec &codec) const
{
    const std::optional<QByteArray> bytes = codec.Encode(text);
    if (!bytes)
        return std::nullopt;
    Line line;
    QString wanted = text;
    if (kept) {
        // The key's part up to its "=" keeps its bytes; "=" is one unit that
        // is never part of a longer character in any of the encodings.
        const qsizetype equals = kept->Decoded.indexOf(u'=');
        const qsizetype width = FForm == Form::Bytes ? 1 : 2;
        // In UTF-16 each decoded unit is 2 bytes. For example, "ab=" has '=' at 2, so 6 bytes are
        // kept.
        const qsizetype prefix = FForm == Form::Bytes ? kept->Text.indexOf('=') + 1 : width * (equals + 1);
        line.Text = kept->Text.left(prefix);
        line.End = kept->End;
        // Wanted is the full line the new bytes must decode to, for the read-back check in
        // TrySetValue.
        wanted = kept->Decoded.left(equals + 1) + text;
    }
    line.Text += *bytes;
    return Written{std::move(line), std::move(wanted)};
}

WriterEvidenceCount IniDocument::Evidence(const std::vector<Line> &lines)
{
    WriterEvidenceCount evidence;
    for (const Line &line : lines)
        evidence.Add(line.Evidence);
    return evidence;
}

IniFileContext IniDocument::Context() const
{
    return {FBom == Utf8Bom, Evidence(FLines).Utf8Evidence()};
}

// Re-reads only lines whose reading depends on the file. The line at skip is the one being
// replaced and is left out.
bool IniDocument::ReadsTheSameIn(const std::vector<Line> &lines, IniFileContext context, qsizetype skip) const
{
    // Only ambiguous and undecodable lines can read otherwise.
    IniLineDecoder decoder(UnitEncoding(FBom), context);
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i)
        if (i != skip && lines[i].DependsOnFile && decoder.Read(lines[i].Text).Text != lines[i].Decoded)
            return false;
    return true;
}

QByteArray IniDocument::Unit(char c) const
{
    switch (FForm) {
    case Form::Utf16Le:
        // For example, '\r' becomes 0D 00 in UTF-16 LE and 00 0D in UTF-16 BE.
        return QByteArray(1, c) + '\0';
    case Form::Utf16Be:
        return '\0' + QByteArray(1, c);
    default:
        return QByteArray(1, c);
    }
}

void IniDocument::InsertLine(qsizetype index, Line line)
{
    QByteArray end = NewLineEnd();
    // A line that ended the file without a line break gets one, so the new line starts a line of
    // its own.
    if (index > 0 && FLines[index - 1].End.isEmpty())
        FLines[index - 1].End = end;
    // A lone CR before an empty line would read as one CRLF with it, and
    // that empty line would be gone.
    if (end == Unit('\r') && index < qsizetype(FLines.size()) && FLines[index].Text.isEmpty()
        && FLines[index].End.startsWith(Unit('\n')))
        end += Unit('\n');
    // Every inserted line ends with a line break, even at the end of the file.
    line.End = end;
    FLines.insert(FLines.begin() + index, std::move(line));
}

// Replaces the key's line in place. Otherwise it adds the key after the section's last key, or
// appends a new header followed by the key. Returns false, with the document unchanged, when no
// encoding passes the checks.
bool IniDocument::TrySetValue(const QString &section, const QString &key, const QString &stored, bool utf8Bom)
{
    const qsizetype keyIndex = FindKey(section, key);
    // headerIndex and insertAt are -1 when the key already exists.
    const qsizetype headerIndex = keyIndex >= 0 ? -1 : FindSection(section);
    const qsizetype insertAt = keyIndex >= 0 ? -1 : headerIndex >= 0 ? EndOfKeys(headerIndex) : qsizetype(FLines.size());
    // A UTF-16 file cut in the middle of a unit takes no line after that
    // unit: its line end would stand on the wrong bytes.
    if (insertAt > 0 && FForm != Form::Bytes && FLines[insertAt - 1].End.isEmpty()
        && FLines[insertAt - 1].Text.size() % 2)
        return false;

    // How the lines read now, and the evidence of those that stay.
    WriterEvidenceCount staying = Evidence(FLines);
    const IniFileContext now{FBom == Utf8Bom, staying.Utf8Evidence()};
    if (keyIndex >= 0)
        staying.Add(FLines[keyIndex].Evidence, -1);
    // Reads the new lines with no file evidence, only to learn the evidence their own bytes carry.
    IniLineDecoder probe(UnitEncoding(FBom), {utf8Bom, false});

    for (const TextEncoding encoding : LineEncodings()) {
        TextCodec codec(encoding);
        // The key line, after a header where the section is new.
        std::vector<std::optional<Written>> written;
        if (keyIndex >= 0) {
            written.push_back(Compose(&FLines[keyIndex], stored, codec));
        } else {
            if (headerIndex < 0)
                written.push_back(Compose(nullptr, u'[' + section + u']', codec));
            written.push_back(Compose(nullptr, key + u'=' + stored, codec));
        }
        // An encoding that cannot express all of the new text is skipped.
        if (std::any_of(written.begin(), written.end(), [](const auto &w) { return !w; }))
            continue;
        // The new lines' bytes may change how ambiguous lines read.
        WriterEvidenceCount evidence = staying;
        for (const auto &w : written)
            evidence.Add(probe.Read(w->NewLine.Text).Evidence);
        const IniFileContext context{utf8Bom, evidence.Utf8Evidence()};
        IniLineDecoder decoder(UnitEncoding(FBom), context);
        bool readsBack = true;
        for (auto &w : written) {
            Take(w->NewLine, decoder.Read(w->NewLine.Text));
            readsBack = readsBack && w->NewLine.Decoded == w->Wanted && w->NewLine.Encoding != LineEncoding::Undecodable;
        }
        // The change is accepted only if every new line decodes to its intended text and is
        // decodable. When the context changes, every other file-dependent line must also read as
        // before.
        if (!readsBack || (context != now && !ReadsTheSameIn(FLines, context, keyIndex)))
            continue;

        if (keyIndex >= 0) {
            FLines[keyIndex] = std::move(written.front()->NewLine);
            return true;
        }
        for (qsizetype i = 0; i < qsizetype(written.size()); ++i)
            InsertLine(insertAt + i, std::move(written[i]->NewLine));
        return true;
    }
    return false;
}

bool IniDocument::SetValue(const QString &section, const QString &key, const QString &value)
{
    if (FForm == Form::Unsupported)
        return false;
    const QString sectionName = TrimIniBlanks(section).toString();
    const QString keyName = TrimIniBlanks(key).toString();
    // The value is stored in the form QuoteIniValue gives it. Only section and key names are
    // trimmed.
    const QString stored = QuoteIniValue(value);
    if (TrySetValue(sectionName, keyName, stored, FBom == Utf8Bom))
        return true;
    // A UTF-8 BOM lets UTF-8 lines read as such whatever else they could be,
    // if it changes the reading of no line already there.
    if (FForm != Form::Bytes || !FBom.isEmpty())
        return false;
    // Retried as if the file had a UTF-8 mark; the mark is added only if this attempt succeeds.
    if (!TrySetValue(sectionName, keyName, stored, true))
        return false;
    FBom = Utf8Bom;
    return true;
}

// Removes every header with that name together with its keys, up to EndOfKeys. Comments and blanks
// after the last key stay.
IniDocument::Erase IniDocument::EraseSection(const QString &section)
{
    const QString wanted = TrimIniBlanks(section).toString();
    std::vector<Line> kept;
    kept.reserve(FLines.size());
    bool erased = false;
    qsizetype i = 0;
    while (i < qsizetype(FLines.size())) {
        if (FLines[i].LineKind == Kind::Section && IniNamesEqual(FLines[i].Name, wanted)) {
            // -1 when nothing has been kept yet, that is, the section starts the file.
            const qsizetype keptBefore = qsizetype(kept.size()) - 1;
            i = EndOfKeys(i);
            // Empty lines that a lone CR before the section would now join
            // (reading as one CRLF) go with it.
            while (keptBefore >= 0 && kept[keptBefore].End == Unit('\r') && i < qsizetype(FLines.size())
                   && FLines[i].Text.isEmpty() && FLines[i].End.startsWith(Unit('\n')))
                ++i;
            erased = true;
            continue;
        }
        kept.push_back(FLines[i]);
        ++i;
    }
    if (!erased)
        return Erase::NoSuchSection;
    // A first line that now starts with the bytes of a byte-order mark would
    // be taken for one; and the erased lines may have held the evidence by
    // which the file's ambiguous lines read. In a file without a mark, a
    // UTF-8 BOM in front keeps both, if every line then reads as before.
    QByteArray start = FBom;
    // Collects just enough of the new first bytes (4, the UTF-32 mark's length) to see whether
    // they would now read as a mark.
    for (qsizetype line = 0; line < qsizetype(kept.size()) && start.size() < Utf32LeBom.size(); ++line)
        start += kept[line].Text + kept[line].End;
    QByteArray bom;
    const bool markUncovered = DetectForm(start, bom) != FForm || bom != FBom;
    const bool mayAddBom = FForm == Form::Bytes && FBom.isEmpty();
    const IniFileContext now = Context();
    const bool keptEvidence = Evidence(kept).Utf8Evidence();
    // Tries without a mark first; adding a UTF-8 mark is allowed only for byte files that have no
    // mark.
    for (const bool addBom : {false, true}) {
        if ((addBom && !mayAddBom) || (!addBom && markUncovered))
            continue;
        const IniFileContext context{addBom || FBom == Utf8Bom, keptEvidence};
        if (context != now && !ReadsTheSameIn(kept, context))
            continue;
        std::swap(FLines, kept);
        if (addBom)
            FBom = Utf8Bom;
        return Erase::Erased;
    }
    // Neither choice keeps every line's reading, so the lines are left unchanged.
    return Erase::Refused;
}

// Returns a message quoting the name, or nullopt when the name is acceptable. A ']' would end the
// header early.
std::optional<QString> IniDocument::CheckSectionName(const QString &section)
{
    if (HasLineBreak(section))
        return Quoted(section) + QStringLiteral(" には改行を含められません");
    if (section.contains(u']'))
        return Quoted(section) + QStringLiteral(" は名前に使えません");
    return std::nullopt;
}

std::optional<QString> IniDocument::CheckKeyName(const QString &key)
{
    if (HasLineBreak(key))
        return Quoted(key) + QStringLiteral(" には改行を含められません");
    const QStringView name = TrimIniBlanks(key);
    // An empty name is ignored by Take, '=' would split the line, and a leading '[' or ';' would
    // read as a header or a comment.
    if (name.isEmpty() || name.contains(u'=') || name.front() == u'[' || name.front() == u';')
        return Quoted(key) + QStringLiteral(" は名前に使えません");
    return std::nullopt;
}

std::optional<QString> IniDocument::CheckValue(const QString &value)
{
    // A line break would split the value across lines.
    if (HasLineBreak(value))
        return Quoted(value) + QStringLiteral(" には改行を含められません");
    return std::nullopt;
}
