#pragma once

#include "platform/ini/IniLineReading.h"
#include "platform/ini/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The lines of a settings file, kept as their bytes. Every line that no
// change touches is written back byte for byte, whatever its bytes are.
//
// Syntax: a line whose first non-blank character is "[" and which holds a
// "]" opens a section named by the text between them; a line whose first
// non-blank character is ";" is a comment; any other line with "=" whose
// text before it is not blank is a key line. Names and values are trimmed of
// blanks; names match ignoring ASCII case. With repeated sections or keys
// the first key found wins, for reads and for writes.
//
// Line ends may be LF, CRLF or a lone CR; each line keeps its own, and new
// lines take the one of the file's first line (LF in a new file).
//
// Encoding: a byte-order mark of UTF-16 (LE or BE) makes the whole file
// UTF-16, read and written so. A UTF-32 mark makes a file this program does
// not take: it reads as empty and refuses every change. Any other file is
// bytes, each line UTF-8 or CP932 by the rule of IniLineReading.h.
//
// A changed or new line is written in the encoding the file mostly uses
// (CP932 in a file of CP932 lines, else UTF-8), or in the other one when the
// first cannot hold the text. As a line's bytes can change the evidence that
// decides how the file's ambiguous lines read, each form is taken only if the
// line then reads back as the text written and every other line reads
// exactly as before. When no form does (a text such as "café", whose UTF-8
// reads as CP932 "cafﾃｩ" in a file without UTF-8 evidence; an erase that
// removes the only line of that evidence), a UTF-8 BOM is put in front,
// provided every other line then still reads as before. A change that no
// form can hold is refused and leaves the document as it was.
class IniDocument
{
public:
    static IniDocument Parse(const QByteArray &bytes);

    QByteArray Serialize() const;

    // False for a file this program does not take (UTF-32).
    bool IsWritable() const { return FForm != Form::Unsupported; }

    // The value as stored, unquoted (see QuoteIniValue), or nothing.
    std::optional<QString> Value(const QString &section, const QString &key) const;

    // True when the section holds at least one key.
    bool HasKeys(const QString &section) const;

    // Replaces the value of the key, or adds the key after the last key of
    // its section, or adds the section at the end. The names and the value
    // must pass the Check functions below. False when refused (see above).
    [[nodiscard]] bool SetValue(const QString &section, const QString &key, const QString &value);

    enum class Erase { Erased, NoSuchSection, Refused };
    // Removes every section of that name: the header, its keys and the lines
    // between them. Blank and comment lines after its last key stay, as they
    // stand before the next section (but for empty lines that a lone CR line
    // end before the section would join into one CRLF).
    [[nodiscard]] Erase EraseSection(const QString &section);

    // Why a name or value cannot be stored, or nothing when it can. The
    // returned text is the user's message.
    static std::optional<QString> CheckSectionName(const QString &section);
    static std::optional<QString> CheckKeyName(const QString &key);
    static std::optional<QString> CheckValue(const QString &value);

private:
    enum class Form { Bytes, Utf16Le, Utf16Be, Unsupported };
    enum class Kind { Other, Section, Key };

    struct Line
    {
        QByteArray Text;     // without its line end
        QByteArray End;      // the line end's bytes, empty on a last line without one
        QString Decoded;     // Text as read
        LineEncoding Encoding = LineEncoding::Ascii;
        WriterEvidence Evidence = WriterEvidence::None;
        bool DependsOnFile = false;  // whether it may read otherwise in another context
        Kind LineKind = Kind::Other;
        QString Name;        // section or key name, trimmed
    };

    IniDocument() = default;

    // The form that a file starting with these bytes has, and its mark.
    static Form DetectForm(QByteArrayView bytes, QByteArray &bom);

    // A line to write: its bytes, and the text it must read as.
    struct Written
    {
        Line NewLine;
        QString Wanted;
    };

    // Takes the reading into the line's Decoded, Encoding, Evidence,
    // DependsOnFile, LineKind and Name.
    static void Take(Line &line, LineReading reading);
    // A line of the text in the codec's encoding, if the encoding holds it.
    // With kept, the text replaces the value of that key line, whose bytes up
    // to its "=" stay.
    std::optional<Written> Compose(const Line *kept, const QString &text, TextCodec &codec) const;
    // SetValue with names trimmed and the value quoted, the lines read as in
    // a file with or without a UTF-8 BOM. False, and nothing changed, when no
    // encoding gives lines that read back as written while every other line
    // reads as before.
    bool TrySetValue(const QString &section, const QString &key, const QString &stored, bool utf8Bom);
    // The encodings to try for a new line, best first.
    std::vector<TextEncoding> LineEncodings() const;
    static WriterEvidenceCount Evidence(const std::vector<Line> &lines);
    // How the lines read now.
    IniFileContext Context() const;
    // Whether every line but the one at skip reads as it does now when read
    // in the context.
    bool ReadsTheSameIn(const std::vector<Line> &lines, IniFileContext context, qsizetype skip = -1) const;

    // Index of the key line, or -1.
    qsizetype FindKey(const QString &section, const QString &key) const;
    // Index of the first header of the section, or -1.
    qsizetype FindSection(const QString &section) const;
    // Index after the last key line of the section starting at header.
    qsizetype EndOfKeys(qsizetype header) const;
    QByteArray NewLineEnd() const;
    // The code unit of an ASCII character in the file's form.
    QByteArray Unit(char c) const;
    // Inserts the line, giving it the file's line end (and one to a last
    // line before it that has none).
    void InsertLine(qsizetype index, Line line);

    Form FForm = Form::Bytes;
    QByteArray FBom;             // the byte-order mark as found, or the one added
    QByteArray FUnsupported;     // the whole file, when the form is Unsupported
    std::vector<Line> FLines;
};
