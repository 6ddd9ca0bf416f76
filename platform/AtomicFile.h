#pragma once

#include <QByteArray>
#include <QString>

// Whole-file replacement for small files that must never be seen half
// written.

// The file that a write to the path changes: the path itself, or the final
// target of a chain of symbolic links (which need not exist yet). Absolute.
QString ResolveWriteTarget(const QString &fileName);

// True when the existing file must not be written: no write permission for
// this process, or no write bit at all in its mode. The second rule keeps a
// file that its user marked read-only even from a process that may write
// anything (root).
bool IsReadOnlyFile(const QString &fileName);

// Writes the contents to a new file beside the target, flushes it to disk
// and renames it over the target, so that the target holds either its old
// or its new contents, never a part. An existing target's permissions are
// kept. On failure the target is unchanged and no temporary file remains.
bool ReplaceFileContents(const QString &target, const QByteArray &contents);
