#pragma once

#include <QByteArray>
#include <sys/stat.h>

// Whole-file replacement for small files that must never be seen half
// written. Paths are bytes (see NativeFileName.h) and absolute.

// The file that a write to the path changes: the path itself, or the final
// target of a chain of symbolic links (which need not exist yet).
QByteArray ResolveWriteTarget(const QByteArray &path);

// True when the existing file, of that status (links followed), must not be
// written: no write permission for this process, or no write bit at all in
// its mode. The second rule keeps a file that its user marked read-only even
// from a process that may write anything (root).
bool IsReadOnlyFile(const QByteArray &path, const struct stat &status);

// Writes the contents to a new file beside the target, flushes it to disk,
// gives it the target's mode, owner and group, renames it over the target
// and flushes the directory, so that the target holds either its old or its
// new contents, never a part, even after a power cut. The temporary file is
// named ".<name>.vespera-save-XXXXXX", a name no user gives a file of their
// own; with removeLeftovers, those that writers killed before their rename
// left behind are removed after a successful write.
//
// Where the directory refuses the temporary file or the rename (a writable
// file in a folder that is not), or the owner cannot be kept, the file is
// written in place instead, as current (its bytes as read) are replaced:
// space is claimed before the first byte changes, and a write that fails
// puts current back.
//
// existing is the target's status (links followed) as it was read, or null
// when there was no file.
//
// On failure the target is unchanged and no temporary file remains.
bool ReplaceFileContents(const QByteArray &target, const QByteArray &contents, const QByteArray &current,
                         const struct stat *existing, bool removeLeftovers);
