#pragma once

#include <QByteArray>
#include <QString>

// A file or folder name (exact bytes, not necessarily UTF-8) as text to show:
// the UTF-8 sequences decoded, each byte that is not part of one written as
// "\xE9", so that two different names never look the same.
QString DisplayFileName(const QByteArray &bytes);
