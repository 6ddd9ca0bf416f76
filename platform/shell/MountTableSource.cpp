#include "platform/shell/MountTableSource.h"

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
    ~ProcMountInfo() override
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    ProcMountInfo(const ProcMountInfo &) = delete;
    ProcMountInfo &operator=(const ProcMountInfo &) = delete;

    bool Changed() override
    {
        if (FFd < 0)
            return false;
        pollfd watch{FFd, POLLPRI, 0};
        int ready;
        while ((ready = ::poll(&watch, 1, 0)) < 0 && errno == EINTR) {
        }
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
        if (FFd < 0 || ::lseek(FFd, 0, SEEK_SET) != 0)
            return text;
        char chunk[16384];
        for (;;) {
            const ssize_t count = ::read(FFd, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return text;
            text.append(chunk, count);
        }
    }

    int FFd;
};

} // namespace

std::unique_ptr<MountTableSource> KernelMountTable()
{
    return std::make_unique<ProcMountInfo>();
}
