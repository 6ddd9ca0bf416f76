#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// File names as the system holds them: bytes, which need not be UTF-8 (a
// Latin-1 folder, a Shift-JIS folder from an unzipped archive). Qt decodes
// such bytes into U+FFFD and cannot find the file again, so names that must
// reach the file system whatever their bytes travel as text in this form:
// UTF-8 decoded as usual, and each byte that is no part of valid UTF-8 kept
// as the unpaired surrogate U+DC80..U+DCFF (which valid UTF-8 never yields),
// so that EncodeFileName gives back exactly the bytes DecodeFileName took.

QString DecodeFileName(QByteArrayView bytes);
QByteArray EncodeFileName(QStringView name);

// The name for a person to read, in a tree or in a message alike: the UTF-8
// sequences decoded, each byte that is not part of one written as "\xE9", so
// that two names that differ in such a byte never look the same.
QString DisplayFileName(QByteArrayView bytes);
