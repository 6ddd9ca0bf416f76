#pragma once

#include "platform/files/FileDescriptor.h"

#include <QByteArray>
#include <chrono>
#include <sys/stat.h>

// An exclusive advisory lock (flock) on a lock file, held for the object's
// lifetime. Serialises the read-modify-write of a file between processes
// that lock the same lock file. The lock file is created when missing and
// left in place: removing it would let two writers lock different files.
class FileLock
{
public:
    enum class State {
        Locked,
        Unavailable,  // no lock file could be made or opened: go on without
        Busy,         // another process held the lock for the whole wait
    };

    // lockFileName is a path in bytes (see NativeFileName.h). A lock file
    // made here gets the owner, group and mode of the file it guards, when
    // that exists, so that its user can still lock after a run as root.
    // Waits at most wait for another holder, polling: the thread stays free
    // to take signals, and a program asked to end is not held up for long.
    FileLock(const QByteArray &lockFileName, const struct stat *guardedFile, std::chrono::milliseconds wait);
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    State Result() const { return FState; }

private:
    FileDescriptor FDescriptor;  // open only while locked: closing it releases the lock
    State FState = State::Unavailable;
};
