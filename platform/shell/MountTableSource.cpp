/*
 * Reads this process's mount table through one descriptor on /proc/self/mountinfo, opened at
 * construction and used both to poll for changes and to read, so a read clears what the next poll
 * reports. Read gathers mountinfo, /etc/fstab, the labels from /dev/disk/by-label and the home
 * path encoded as file-name bytes.
 */
#include "platform/shell/MountTableSource.h"

#include "platform/files/FileDescriptor.h"
#include "platform/shell/MountTable.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

class ProcMountInfo : public MountTableSource
{
public:
    ProcMountInfo() : FFd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC)) {}

    bool Changed() override
    {
        // A failed open leaves a negative descriptor: Changed then never reports a change, and
        // ReadFromStart returns empty text.
        if (FFd.Get() < 0)
            return false;
        pollfd watch{FFd.Get(), POLLPRI, 0};
        int ready;
        // A timeout of zero never waits; the poll is retried only when a signal interrupts it.
        while ((ready = ::poll(&watch, 1, 0)) < 0 && errno == EINTR) {
        }
        // Either POLLPRI or POLLERR in revents is taken as a change.
        return ready > 0 && (watch.revents & (POLLPRI | POLLERR));
    }

    MountTableText Read() override
    {
        MountTableText text;
        text.MountInfo = ReadFromStart();
        QFile fsTab(QStringLiteral("/etc/fstab"));
        if (fsTab.open(QIODevice::ReadOnly))
            text.FsTab = fsTab.readAll();
        text.Labels = LabelsByDevice("/dev/disk/by-label");
        text.Home = QFile::encodeName(QDir::homePath());
        return text;
    }

private:
    // Through the watched descriptor, so that a change after this read is
    // reported by the next poll.
    QByteArray ReadFromStart() const
    {
        QByteArray text;
        const int fd = FFd.Get();
        // The descriptor stays open across reads, so each read seeks back to the start; a failed
        // seek gives empty text.
        if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            return text;
        char chunk[16384];
        for (;;) {
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            // Zero is end of file; an error other than EINTR ends the read with what was gathered
            // so far.
            if (count <= 0)
                return text;
            text.append(chunk, count);
        }
    }

    FileDescriptor FFd;
};

} // namespace

std::unique_ptr<MountTableSource> KernelMountTable()
{
    return std::make_unique<ProcMountInfo>();
}
