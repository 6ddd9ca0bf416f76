#pragma once

#include "platform/TextCodec.h"

#include <QByteArrayView>
#include <QString>

// How one line of a settings file in bytes (no UTF-16 byte-order mark) is
// read. A file may mix lines of both encodings (a line copied by hand from an
// old file), so each line is decided on its own bytes, and on whether the
// file starts with a UTF-8 BOM:
//
//   line                                          no BOM          UTF-8 BOM
//   ASCII only                                    ASCII           ASCII
//   valid UTF-8 with a character from U+0800 on   UTF-8           UTF-8
//     (kana, kanji, "ｱ" as UTF-8)
//   other valid UTF-8 that is also clean CP932    CP932           UTF-8
//     ("ﾃｽ" in CP932 is C3 BD, "ý" in UTF-8)
//   clean CP932, not UTF-8                        CP932           CP932
//   valid UTF-8, not clean CP932 ("à")            UTF-8           UTF-8
//   neither                                       undecodable     undecodable
//
// Japanese text in UTF-8 always holds a character from U+0800 on, while
// CP932 text forms valid UTF-8 almost only from half-width katakana pairs,
// which give two-byte sequences; so files of the Windows program and UTF-8
// files of this clock both read right. An undecodable line is shown in the
// encoding that leaves fewer bytes undecoded (U+FFFD for those; on a tie
// UTF-8 where it holds a character from U+0800 on), and is never
// re-encoded.
enum class LineEncoding { Ascii, Utf8, Cp932, Undecodable };

struct LineReading
{
    QString Text;
    LineEncoding Encoding = LineEncoding::Ascii;
};

class IniLineReader
{
public:
    explicit IniLineReader(bool utf8Bom) : FUtf8Bom(utf8Bom) {}

    LineReading Read(QByteArrayView line);

private:
    bool FUtf8Bom;
    TextCodec FUtf8{TextEncoding::Utf8};
    TextCodec FCp932{TextEncoding::Cp932};
};
