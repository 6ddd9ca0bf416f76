#pragma once

#include "platform/ini/TextCodec.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

// How one line of a settings file in bytes (no UTF-16 byte-order mark) is
// read. A file may mix lines of both encodings (a line copied by hand from an
// old file), so each line is decided on its own bytes where they decide, and
// on the rest of the file where they do not:
//
//   line                                         no BOM,         no BOM,      UTF-8 BOM
//                                                with UTF-8      otherwise
//                                                evidence
//   ASCII only                                   ASCII           ASCII        ASCII
//   valid UTF-8 with a character from U+0800 on  UTF-8           UTF-8        UTF-8
//     (kana, kanji, "ｱ" as UTF-8) *
//   other valid UTF-8, not clean CP932 ("à") *   UTF-8           UTF-8        UTF-8
//   ambiguous: other valid UTF-8 that is also    UTF-8           CP932        UTF-8
//     clean CP932 ("ﾃｽ" in CP932 is C3 BD, "ý"
//     in UTF-8; "café" in UTF-8 is "cafﾃｩ" in
//     CP932)
//   clean CP932, not UTF-8 **                    CP932           CP932        CP932
//   neither                                      undecodable     undecodable  undecodable
//
//   *  UTF-8 evidence
//   ** CP932 evidence
//
// A file has UTF-8 evidence when at least one line reads as UTF-8 on its own
// bytes and none reads as CP932 on its own bytes. Earlier versions of this
// clock wrote UTF-8 without a BOM, so "café" beside a Japanese line of theirs
// stays "café". The Windows program's files read their ambiguous lines as
// CP932: any ordinary Japanese line of theirs is CP932 evidence, and a file of
// half-width katakana alone has no UTF-8 line at all.
//
// Japanese text in UTF-8 always holds a character from U+0800 on, while
// CP932 text forms valid UTF-8 almost only from half-width katakana pairs,
// which give two-byte sequences; so the ambiguous lines are rare in both. An
// undecodable line is shown in the encoding that leaves fewer bytes
// undecoded (U+FFFD for those; on a tie UTF-8 where the file has a BOM or the
// line holds a character from U+0800 on), and is never re-encoded.
enum class LineEncoding { Ascii, Utf8, Cp932, Undecodable };

// What a line's bytes alone prove of the program that wrote the file.
enum class WriterEvidence { None, Utf8, Cp932 };

struct LineReading
{
    QString Text;
    LineEncoding Encoding = LineEncoding::Ascii;
    WriterEvidence Evidence = WriterEvidence::None;
    // Whether the line may read otherwise in another file: it is ambiguous
    // or undecodable.
    bool DependsOnFile = false;
};

// What, beside a line's own bytes, decides how it reads.
struct IniFileContext
{
    bool Utf8Bom = false;
    bool Utf8Evidence = false;

    bool operator==(const IniFileContext &) const = default;
};

// The evidence of the lines of one file, counted so that a change can add
// and remove lines.
class WriterEvidenceCount
{
public:
    void Add(WriterEvidence evidence, qsizetype lines = 1);
    // At least one line proves a UTF-8 writer and none a CP932 one.
    bool Utf8Evidence() const { return FUtf8Lines > 0 && FCp932Lines == 0; }

private:
    qsizetype FUtf8Lines = 0;
    qsizetype FCp932Lines = 0;
};

class IniLineReader
{
public:
    explicit IniLineReader(IniFileContext context) : FContext(context) {}

    LineReading Read(QByteArrayView line);

private:
    IniFileContext FContext;
    TextCodec FUtf8{TextEncoding::Utf8};
    TextCodec FCp932{TextEncoding::Cp932};
};

// The readings of all lines of a file in bytes (each without its line end),
// the ambiguous ones by the evidence of all.
std::vector<LineReading> ReadIniLines(const std::vector<QByteArrayView> &lines, bool utf8Bom);
