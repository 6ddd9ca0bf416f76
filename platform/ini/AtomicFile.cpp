/*
 * Replaces a file's bytes so that readers only ever see the old or the new contents.
 * ReplaceFileContents takes a temporary from CreateTemporary, fills it with WriteAll, copies the
 * owner and then the mode, fsyncs, renames it over the target and syncs the directory. When the
 * directory refuses the temporary or the rename, or the owner cannot be copied, it falls back to
 * WriteInPlace. TemporaryPrefix and RandomPartLength define the temporary's name, which is how
 * RemoveLeftovers finds older temporaries.
 */
#include "platform/ini/AtomicFile.h"

#include "platform/files/FileDescriptor.h"

#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ResolveWriteTarget follows at most this many links and then returns the path it has reached.
constexpr int MaxLinkDepth = 40;
// RemoveLeftovers matches this exact length, so a file that merely starts with the prefix is never
// removed.
constexpr qsizetype RandomPartLength = 6;


// For "/a/b" this gives "/a". For "/b", or a path with no slash, it gives "/".
QByteArray DirectoryOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// With no slash, lastIndexOf gives -1, so the whole path is returned.
QByteArray NameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// For "/etc/app.ini" this gives ".app.ini.vespera-save-".
QByteArray TemporaryPrefix(const QByteArray &target)
{
    return '.' + NameOf(target) + ".vespera-save-";
}

// pwrite writes at explicit offsets, so the descriptor's file position is irrelevant. A short
// write continues from where it stopped, EINTR retries, and a zero count fails instead of looping
// forever.
bool WriteAll(int fd, QByteArrayView bytes, off_t offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), offset + done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += count;
    }
    return true;
}

// A new file beside the target, created as any new file is (so a new
// settings file gets the usual mode), under a name nobody else uses.
int CreateTemporary(const QByteArray &target, QByteArray &name)
{
    // sizeof counts the terminating NUL, so the bound of sizeof - 1 draws only from the 62 letters
    // and digits.
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QByteArray prefix = DirectoryOf(target) + '/' + TemporaryPrefix(target);
    // Only EEXIST leads to a new name. Any other failure returns -1 with errno intact, so the
    // caller can test MayWriteInPlace(errno).
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (qsizetype i = 0; i < RandomPartLength; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters) - 1)];
        // O_EXCL with O_NOFOLLOW never opens an existing file or a link planted under the chosen
        // name.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncDirectory(const QByteArray &directory)
{
    const FileDescriptor fd(::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0)
        ::fsync(fd.Get());  // some file systems cannot; the rename stands all the same
}

void RemoveLeftovers(const QByteArray &target)
{
    const QByteArray directory = DirectoryOf(target);
    const QByteArray prefix = TemporaryPrefix(target);
    DIR *listing = ::opendir(directory.constData());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArrayView name(entry->d_name);
        if (name.size() == prefix.size() + RandomPartLength && name.startsWith(prefix))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// There is no O_CREAT or O_TRUNC, so the file is untouched until the first write. O_NONBLOCK keeps
// the open from hanging on a FIFO, which the S_ISREG check then rejects.
bool WriteInPlace(const QByteArray &target, const QByteArray &contents, const QByteArray &current)
{
    const FileDescriptor fd(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // Claim the space first, so that a full disk or a size limit refuses the
    // write before any byte of the file has changed.
    if (contents.size() > status.st_size) {
        if (::posix_fallocate(fd.Get(), 0, off_t(contents.size())) != 0) {
            // Puts the size back in case the failed allocation grew the file.
            [[maybe_unused]] const int result = ::ftruncate(fd.Get(), status.st_size);
            return false;
        }
    }
    // Writing from offset 0 and then truncating to the new length leaves no tail of longer old
    // contents.
    if (WriteAll(fd.Get(), contents, 0) && ::ftruncate(fd.Get(), off_t(contents.size())) == 0
        && ::fsync(fd.Get()) == 0)
        return true;
    // After a failed write, current is written back over the partly changed bytes.
    if (WriteAll(fd.Get(), current, 0)) {
        [[maybe_unused]] const int truncated = ::ftruncate(fd.Get(), off_t(current.size()));
        ::fsync(fd.Get());
    }
    return false;
}

// Only permission refusals lead to writing in place; any other error fails the save.
bool MayWriteInPlace(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

QByteArray ResolveWriteTarget(const QByteArray &path)
{
    QByteArray resolved = path;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        struct stat status {};
        if (::lstat(resolved.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        // Some file systems report a size of 0 for links, hence the 4096 fallback. The extra byte
        // lets a read that fills the buffer be seen as cut short.
        QByteArray link(qsizetype(status.st_size > 0 ? status.st_size : 4096) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(resolved.constData(), link.data(), size_t(link.size()));
        if (length <= 0 || length >= link.size())
            break;
        link.truncate(length);
        // A relative link is taken from the link's own directory. For example, "/home/u/app.ini"
        // pointing to "conf/app.ini" resolves to "/home/u/conf/app.ini".
        resolved = link.startsWith('/') ? link : DirectoryOf(resolved) + '/' + link;
    }
    return resolved;
}

bool IsReadOnlyFile(const QByteArray &path, const struct stat &status)
{
    // AT_EACCESS checks write permission against the effective ids.
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 || !(status.st_mode & 0222);
}

bool ReplaceFileContents(const QByteArray &target, const QByteArray &contents, const QByteArray &current,
                         const struct stat *existing, bool removeLeftovers)
{
    const bool exists = existing != nullptr;
    if (exists && !S_ISREG(existing->st_mode))
        return false;

    QByteArray temporary;
    FileDescriptor fd(CreateTemporary(target, temporary));
    if (fd.Get() < 0)
        return exists && MayWriteInPlace(errno) && WriteInPlace(target, contents, current);

    // Closes and removes the temporary, so that no temporary is left after a failure.
    const auto abandon = [&] {
        fd.Close();
        ::unlink(temporary.constData());
    };
    bool written = WriteAll(fd.Get(), contents, 0);
    if (written && exists) {
        // The owner first: a change of owner clears the set-id bits that the
        // mode then puts back.
        struct stat created {};
        // fchown is called only when the owner differs, so saving one's own file needs no
        // privilege.
        const bool sameOwner = ::fstat(fd.Get(), &created) == 0 && created.st_uid == existing->st_uid
                               && created.st_gid == existing->st_gid;
        if (!sameOwner && ::fchown(fd.Get(), existing->st_uid, existing->st_gid) != 0) {
            abandon();
            // The owner cannot be kept through a new file, so the target itself is written, which
            // keeps its owner.
            return WriteInPlace(target, contents, current);
        }
        // The 07777 mask copies the permission bits together with the set-id and sticky bits.
        written = ::fchmod(fd.Get(), existing->st_mode & 07777) == 0;
    }
    // The data must be on disk before the rename publishes it.
    if (!written || ::fsync(fd.Get()) != 0 || !fd.Close()) {
        abandon();
        return false;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        // errno is saved first because close and unlink inside abandon may overwrite it.
        const int error = errno;
        abandon();
        return exists && MayWriteInPlace(error) && WriteInPlace(target, contents, current);
    }
    // Makes the rename itself durable.
    SyncDirectory(DirectoryOf(target));
    if (removeLeftovers)
        RemoveLeftovers(target);
    return true;
}
