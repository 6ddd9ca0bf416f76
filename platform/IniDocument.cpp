/*
 * Keeps an INI file as its original lines, each with its bytes, its own line end and a
 * classification as section, key or other, so that a save writes back untouched lines byte for
 * byte. Parse strips a BOM, picks UTF-8 or CP932 and classifies each line. Value, SetValue and
 * EraseSection find sections and keys by classified name, and Serialize joins the lines again. The
 * document becomes UTF-8 when a new text cannot be encoded in CP932, and a copy is converted when
 * CP932 output would read back as UTF-8.
 */
#include "platform/IniDocument.h"

#include "platform/IniValueForms.h"

#include <initializer_list>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

TextEncoding DetectEncoding(const QByteArray &bytes)
{
    // A BOM decides UTF-8 even when the bytes after it are not valid UTF-8. Otherwise valid UTF-8
    // decides, and anything else is taken as CP932.
    if (bytes.startsWith(Utf8Bom) || TextCodec::IsValidUtf8(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Cp932;
}

bool IsAscii(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

QString Quoted(const QString &text)
{
    return u'\'' + text + u'\'';
}

// All or nothing: one text the codec cannot encode empties the whole result, so SetValue can
// change the encoding before it writes any of them.
std::optional<std::vector<QByteArray>> EncodeAll(TextCodec &codec, std::initializer_list<QString> texts)
{
    std::vector<QByteArray> encoded;
    for (const QString &text : texts) {
        std::optional<QByteArray> bytes = codec.Encode(text);
        if (!bytes)
            return std::nullopt;
        encoded.push_back(std::move(*bytes));
    }
    return encoded;
}

} // namespace

IniDocument IniDocument::Parse(const QByteArray &bytes)
{
    IniDocument document(DetectEncoding(bytes));
    QByteArrayView body(bytes);
    if (bytes.startsWith(Utf8Bom)) {
        document.FBom = true;
        // The BOM is kept in FBom and restored by Serialize, so no line's text contains it.
        body = body.sliced(Utf8Bom.size());
    }
    TextCodec codec(document.FEncoding);
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype end = start;
        // A line ends at CR, LF or CRLF. Each line keeps its own end, so mixed endings survive a
        // round trip, and a last line without a break has an empty End.
        while (end < body.size() && body[end] != '\n' && body[end] != '\r')
            ++end;
        Line line;
        line.Text = body.sliced(start, end - start).toByteArray();
        qsizetype next = end;
        if (end < body.size()) {
            // CRLF is one end of two bytes, and a CR alone is an end of one byte. For example,
            // "a\r\nb" gives "a" with end "\r\n", then "b" with an empty end.
            next = (body[end] == '\r' && end + 1 < body.size() && body[end + 1] == '\n') ? end + 2 : end + 1;
            line.End = body.sliced(end, next - end).toByteArray();
        }
        document.Classify(line, codec);
        document.FLines.push_back(std::move(line));
        start = next;
    }
    return document;
}

void IniDocument::Classify(Line &line, TextCodec &codec) const
{
    // The classification is rebuilt from scratch because Classify also runs again after a line's
    // text or encoding changes.
    line.LineKind = Kind::Other;
    line.Name.clear();

    // Blanks, brackets, ";", "=" and line ends are ASCII bytes that never
    // occur inside a CP932 or UTF-8 character, so they can be found in the
    // bytes; "]" can (as a CP932 trail byte), so it is looked for in text.
    qsizetype first = 0;
    while (first < line.Text.size() && (line.Text[first] == ' ' || line.Text[first] == '\t'))
        ++first;
    // A blank line, or one whose first nonblank byte is ';', stays Other.
    if (first == line.Text.size() || line.Text[first] == ';')
        return;
    if (line.Text[first] == '[') {
        const QString text = codec.Decode(QByteArrayView(line.Text).sliced(first + 1));
        // A '[' line without a ']' stays Other. The name is the text up to the first ']' after
        // TrimIniBlanks, and anything after the ']' is ignored.
        const qsizetype close = text.indexOf(u']');
        if (close >= 0) {
            line.LineKind = Kind::Section;
            line.Name = TrimIniBlanks(QStringView(text).left(close)).toString();
        }
        return;
    }
    // The first '=' splits name from value, so a value may contain '=' but a name cannot. A name
    // that trims to nothing leaves the line as Other.
    const qsizetype equals = line.Text.indexOf('=');
    if (equals < 0)
        return;
    const QString name = TrimIniBlanks(codec.Decode(QByteArrayView(line.Text).first(equals))).toString();
    if (name.isEmpty())
        return;
    line.LineKind = Kind::Key;
    line.Name = name;
}

QByteArray IniDocument::Serialize() const
{
    QByteArray bytes;
    if (FBom)
        bytes += Utf8Bom;
    for (const Line &line : FLines) {
        bytes += line.Text;
        bytes += line.End;
    }
    // A first line that starts with U+FEFF would be taken for a BOM and lose
    // that character; a BOM in front keeps it.
    if (FEncoding == TextEncoding::Utf8 && !FBom && bytes.startsWith(Utf8Bom))
        bytes.prepend(Utf8Bom);
    // A file must read back in the encoding it was written in: CP932 bytes
    // that happen to form UTF-8 would be read as UTF-8.
    if (FEncoding == TextEncoding::Cp932 && !IsAscii(bytes) && DetectEncoding(bytes) != TextEncoding::Cp932) {
        // Serialize is const, so a copy is converted. The copy is UTF-8, so its own Serialize call
        // does not come back here, and this document stays CP932.
        IniDocument converted = *this;
        converted.ConvertToUtf8();
        return converted.Serialize();
    }
    return bytes;
}

qsizetype IniDocument::FindKey(const QString &section, const QString &key) const
{
    // Only keys after a matching header count, and keys before the first header are never found.
    // When a section appears twice, the first matching key in either copy wins.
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

qsizetype IniDocument::EndOfKeys(qsizetype header) const
{
    // Returns the index just after the section's last key, so comments and blanks that trail the
    // section stay below an inserted key. With no keys the result is just after the header. For
    // example, a header at 2, a key at 3, a blank at 4 and a header at 5 give 4.
    qsizetype end = header + 1;
    for (qsizetype i = header + 1; i < qsizetype(FLines.size()) && FLines[i].LineKind != Kind::Section; ++i)
        if (FLines[i].LineKind == Kind::Key)
            end = i + 1;
    return end;
}

std::optional<QString> IniDocument::Value(const QString &section, const QString &key) const
{
    const QString wantedSection = TrimIniBlanks(section).toString();
    const qsizetype index = FindKey(wantedSection, TrimIniBlanks(key).toString());
    if (index < 0)
        return std::nullopt;
    const Line &line = FLines[index];
    TextCodec codec(FEncoding);
    // Everything after the first '=' is decoded with the document's codec and passed through
    // UnquoteIniValue.
    return UnquoteIniValue(codec.Decode(QByteArrayView(line.Text).sliced(line.Text.indexOf('=') + 1)));
}

// True when any copy of the section holds a key; a header followed only by comments counts as
// empty.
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

QByteArray IniDocument::NewLineEnd() const
{
    // New lines copy the first line end in the file, so a CRLF file stays CRLF. A document with no
    // line end at all gets "\n".
    for (const Line &line : FLines)
        if (!line.End.isEmpty())
            return line.End;
    return "\n";
}

void IniDocument::ConvertToUtf8()
{
    TextCodec from(FEncoding);
    TextCodec to(TextEncoding::Utf8);
    for (Line &line : FLines) {
        // Bytes that were no CP932 text become U+FFFD: UTF-8 has no place
        // for them.
        line.Text = from.Decode(line.Text).toUtf8();
        // Reclassified with the UTF-8 codec, since the names were decoded with the old one.
        Classify(line, to);
    }
    FEncoding = TextEncoding::Utf8;
}

void IniDocument::InsertLine(qsizetype index, QByteArray text)
{
    const QByteArray end = NewLineEnd();
    // Only the last line can lack an end. It gets one before a line is inserted after it, or the
    // two lines would join.
    if (index > 0 && FLines[index - 1].End.isEmpty())
        FLines[index - 1].End = end;
    Line line;
    line.Text = std::move(text);
    line.End = end;
    TextCodec codec(FEncoding);
    Classify(line, codec);
    FLines.insert(FLines.begin() + index, std::move(line));
}

void IniDocument::SetValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = TrimIniBlanks(section).toString();
    const QString keyName = TrimIniBlanks(key).toString();
    // Quoting and encoding come before any lookup, so a text that CP932 cannot hold converts the
    // document before any line is touched.
    const QString stored = QuoteIniValue(value);
    const QString header = u'[' + sectionName + u']';
    const QString keyLine = keyName + u'=' + stored;

    std::optional<std::vector<QByteArray>> encoded;
    {
        TextCodec codec(FEncoding);
        encoded = EncodeAll(codec, {stored, header, keyLine});
    }
    if (!encoded) {
        // CP932 cannot hold the text: the whole file becomes UTF-8, which
        // holds everything, rather than losing what was typed.
        ConvertToUtf8();
        TextCodec codec(FEncoding);
        encoded = EncodeAll(codec, {stored, header, keyLine});
        if (!encoded)  // only a text that is no valid UTF-16 gets here
            encoded = std::vector<QByteArray>{stored.toUtf8(), header.toUtf8(), keyLine.toUtf8()};
    }
    const QByteArray &storedBytes = (*encoded)[0];
    const QByteArray &headerBytes = (*encoded)[1];
    const QByteArray &keyLineBytes = (*encoded)[2];

    const qsizetype keyIndex = FindKey(sectionName, keyName);
    if (keyIndex >= 0) {
        Line &line = FLines[keyIndex];
        // An existing key keeps its bytes up to and including the first '=', so the name's
        // spelling and spacing stay and only the value is replaced.
        line.Text = line.Text.left(line.Text.indexOf('=') + 1) + storedBytes;
        return;
    }
    const qsizetype headerIndex = FindSection(sectionName);
    if (headerIndex >= 0) {
        // A new key goes after the last key of the first matching section.
        InsertLine(EndOfKeys(headerIndex), keyLineBytes);
        return;
    }
    // A missing section is appended at the end of the file, header first, then the key.
    InsertLine(qsizetype(FLines.size()), headerBytes);
    InsertLine(qsizetype(FLines.size()), keyLineBytes);
}

bool IniDocument::EraseSection(const QString &section)
{
    const QString wanted = TrimIniBlanks(section).toString();
    std::vector<Line> kept;
    kept.reserve(FLines.size());
    bool erased = false;
    qsizetype i = 0;
    while (i < qsizetype(FLines.size())) {
        if (FLines[i].LineKind == Kind::Section && IniNamesEqual(FLines[i].Name, wanted)) {
            // The header and everything up to its last key are dropped. The scan continues, so
            // every copy of the section goes, while comments after its last key stay.
            i = EndOfKeys(i);
            erased = true;
            continue;
        }
        kept.push_back(std::move(FLines[i]));
        ++i;
    }
    FLines = std::move(kept);
    return erased;
}

std::optional<QString> IniDocument::CheckSectionName(const QString &section)
{
    if (HasLineBreak(section))
        return Quoted(section) + QStringLiteral(" には改行を含められません");
    // A ']' would end the header early, and a line break would split it across lines.
    if (section.contains(u']'))
        return Quoted(section) + QStringLiteral(" は名前に使えません");
    return std::nullopt;
}

std::optional<QString> IniDocument::CheckKeyName(const QString &key)
{
    if (HasLineBreak(key))
        return Quoted(key) + QStringLiteral(" には改行を含められません");
    const QStringView name = TrimIniBlanks(key);
    // Classify would read a key line starting with '[' or ';' as a header or comment, and the
    // first '=' ends the name, so such names cannot be written back.
    if (name.isEmpty() || name.contains(u'=') || name.front() == u'[' || name.front() == u';')
        return Quoted(key) + QStringLiteral(" は名前に使えません");
    return std::nullopt;
}

std::optional<QString> IniDocument::CheckValue(const QString &value)
{
    if (HasLineBreak(value))
        return Quoted(value) + QStringLiteral(" には改行を含められません");
    return std::nullopt;
}
