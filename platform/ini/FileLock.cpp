#include "platform/ini/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Short, as the holder may let go and take the lock again between two polls.
constexpr std::chrono::milliseconds PollInterval(1);

// O_NOFOLLOW: a link planted in the lock file's place must not make a
// process (root, say) create or lock a file elsewhere.
constexpr int OpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

// The lock file, made when missing, or -1; the caller owns the descriptor.
int OpenLockFile(const QByteArray &name, const struct stat *guardedFile)
{
    int fd = ::open(name.constData(), O_RDWR | OpenFlags);
    if (fd < 0 && errno == ENOENT) {
        const mode_t mode = guardedFile ? (guardedFile->st_mode & 0666) : 0666;
        fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | OpenFlags, mode);
        if (fd >= 0 && guardedFile) {
            // Both may fail for a user who is not the owner; the lock still works.
            [[maybe_unused]] const int owned = ::fchown(fd, guardedFile->st_uid, guardedFile->st_gid);
            ::fchmod(fd, mode);  // the mode as it is, not cut by the umask
        } else if (fd < 0 && errno == EEXIST) {
            fd = ::open(name.constData(), O_RDWR | OpenFlags);
        }
    }
    // flock needs no write access: a lock file of another user serves too.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | OpenFlags);
    return fd;
}

} // namespace

FileLock::FileLock(const QByteArray &lockFileName, const struct stat *guardedFile, std::chrono::milliseconds wait)
    : FDescriptor(OpenLockFile(lockFileName, guardedFile))
{
    const int fd = FDescriptor.Get();
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        FDescriptor.Close();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            FState = State::Locked;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            break;  // a file system without locks: go on without
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            FState = State::Busy;
            break;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(PollInterval, deadline - now));
    }
    FDescriptor.Close();
}
