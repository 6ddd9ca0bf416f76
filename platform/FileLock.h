#pragma once

#include <QString>

// An exclusive advisory lock (flock) on a lock file, held for the object's
// lifetime. Serialises the read-modify-write of a file between processes
// that lock the same lock file. The lock file is created when missing and
// left in place: removing it would let two writers lock different files.
class FileLock
{
public:
    explicit FileLock(const QString &lockFileName);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // False when the lock file could not be opened or locked.
    bool IsLocked() const { return FDescriptor >= 0; }

private:
    int FDescriptor = -1;
};
