/*
 * Opens or creates the lock file, then blocks in flock until the exclusive lock is granted. On any
 * failure the descriptor is closed and FDescriptor stays -1, which IsLocked reports as false.
 */
#include "platform/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const QString &lockFileName)
{
    const QByteArray path = QFile::encodeName(lockFileName);
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return;
    int result;
    // The wait is retried when a signal interrupts it (EINTR); any other error gives up.
    do
        result = ::flock(descriptor, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return;
    }
    FDescriptor = descriptor;
}

FileLock::~FileLock()
{
    if (FDescriptor >= 0)
        ::close(FDescriptor);  // closing the descriptor releases the lock
}
