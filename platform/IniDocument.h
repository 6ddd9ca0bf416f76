#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The lines of a settings file, kept as their bytes. Only section headers
// and key lines are decoded, for matching; every line that no change touches
// is written back byte for byte, whatever its bytes are.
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
// Encoding: a file with a UTF-8 BOM, or whose bytes are valid UTF-8, is
// UTF-8; any other file is CP932. Changes keep the encoding, except that a
// text which CP932 cannot hold turns the whole file into UTF-8.
class IniDocument
{
public:
    static IniDocument Parse(const QByteArray &bytes);

    QByteArray Serialize() const;

    // The value as stored, unquoted (see QuoteIniValue), or nothing.
    std::optional<QString> Value(const QString &section, const QString &key) const;

    // True when the section holds at least one key.
    bool HasKeys(const QString &section) const;

    // Replaces the value of the key, or adds the key after the last key of
    // its section, or adds the section at the end. The names and the value
    // must pass the Check functions below.
    void SetValue(const QString &section, const QString &key, const QString &value);

    // Removes every section of that name: the header, its keys and the lines
    // between them. Blank and comment lines after its last key stay, as they
    // stand before the next section. False when there was no such section.
    bool EraseSection(const QString &section);

    // Why a name or value cannot be stored, or nothing when it can. The
    // returned text is the user's message.
    static std::optional<QString> CheckSectionName(const QString &section);
    static std::optional<QString> CheckKeyName(const QString &key);
    static std::optional<QString> CheckValue(const QString &value);

private:
    enum class Kind { Other, Section, Key };

    // A key line's value is what follows the first "=" of its Text.
    struct Line
    {
        QByteArray Text;     // without its line end
        QByteArray End;      // "\n", "\r\n", "\r" or "" (last line)
        Kind LineKind = Kind::Other;
        QString Name;        // section or key name, trimmed
    };

    explicit IniDocument(TextEncoding encoding) : FEncoding(encoding) {}

    void Classify(Line &line, TextCodec &codec) const;
    // Index of the key line, or -1.
    qsizetype FindKey(const QString &section, const QString &key) const;
    // Index of the first header of the section, or -1.
    qsizetype FindSection(const QString &section) const;
    // Index after the last key line of the section starting at header.
    qsizetype EndOfKeys(qsizetype header) const;
    QByteArray NewLineEnd() const;
    QByteArray EncodeLine(const QString &text, TextCodec &codec);
    void ConvertToUtf8();
    void InsertLine(qsizetype index, QByteArray text);

    TextEncoding FEncoding;
    bool FBom = false;
    std::vector<Line> FLines;
};
