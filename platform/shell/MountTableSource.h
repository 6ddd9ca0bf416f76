#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

// What the drive table is made from, read in one go.
struct MountTableText
{
    QByteArray MountInfo;                  // /proc/self/mountinfo form
    QByteArray FsTab;                      // /etc/fstab form
    std::map<QByteArray, QString> Labels;  // volume labels by device path
    QByteArray Home;                       // the user's home folder
};

// Where the mount table comes from. Reading it costs system calls (and a
// slow mount can make them wait), so it is read once and again only when the
// source reports a change. A test hands in its own texts.
class MountTableSource
{
public:
    virtual ~MountTableSource() = default;
    // Whether the table changed since the last Read (cheap: no reading).
    virtual bool Changed() = 0;
    virtual MountTableText Read() = 0;
};

// This process's mount table. The kernel marks /proc/self/mountinfo with a
// priority event (POLLPRI) whenever a mount is added, removed or changed;
// Changed polls for it without waiting.
std::unique_ptr<MountTableSource> KernelMountTable();
