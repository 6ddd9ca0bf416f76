/*
 * Reads a settings file by its path in bytes into memory, together with the status and stamp of
 * the file actually opened. The path is looked up with stat first: if it is absent the result is
 * Missing, and any other failure makes it Unusable. Only a regular file within the size limit is
 * opened, and fstat on the opened descriptor checks it again, so the status returned is that of
 * what was read. FileStamp compares device, inode, size and both times to the nanosecond.
 */
#include "platform/ini/SettingsFileRead.h"

#include "platform/files/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool SameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}


} // namespace

bool FileStamp::operator==(const FileStamp &other) const
{
    return Device == other.Device && Inode == other.Inode && Size == other.Size
           && SameTime(Modified, other.Modified) && SameTime(Changed, other.Changed);
}

FileStamp FileStamp::Of(const struct stat &status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

std::optional<struct stat> StatusOf(const QByteArray &path)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    return status;
}

bool IsSettingsFile(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_size <= MaxSettingsFileSize;
}

SettingsFileContents ReadSettingsFile(const QByteArray &path)
{
    SettingsFileContents contents;
    const std::optional<struct stat> before = StatusOf(path);
    if (!before) {
        // errno is the one left by the failed stat in StatusOf; a path that is absent or runs
        // through a non-directory is Missing, while EACCES, for example, is Unusable.
        if (errno != ENOENT && errno != ENOTDIR)
            contents.State = SettingsFileContents::Unusable;
        return contents;
    }
    // From here every early return gives Unusable; only a complete read sets Usable.
    contents.State = SettingsFileContents::Unusable;
    if (!IsSettingsFile(*before))
        return contents;
    // O_NONBLOCK: should a FIFO take the file's place after the check above,
    // the open must not wait for a writer.
    const FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !IsSettingsFile(status))
        return contents;

    // Read to the end, which may lie past the size seen if the file grows.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype length = 0;
    for (;;) {
        // The buffer starts one byte past the size seen, so a file that has not grown ends with a
        // zero read before any resize. Growth stops at the limit plus one, so a file over the
        // limit fills it and is refused.
        if (length == bytes.size()) {
            if (length > MaxSettingsFileSize)
                return contents;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2 + 4096, MaxSettingsFileSize + 1));
        }
        const ssize_t count = ::read(file.Get(), bytes.data() + length, size_t(bytes.size() - length));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return contents;
        if (count == 0)
            break;
        length += count;
    }
    if (length > MaxSettingsFileSize)
        return contents;
    bytes.truncate(length);
    contents.State = SettingsFileContents::Usable;
    contents.Bytes = std::move(bytes);
    contents.Stamp = FileStamp::Of(status);
    contents.Status = status;
    return contents;
}
