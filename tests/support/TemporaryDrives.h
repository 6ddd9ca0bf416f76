#pragma once

#include "platform/shell/ShellAllocator.h"
#include "platform/shell/ShellDrives.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <cstdio>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// Real folders on disk as the shell's drives, for as long as it lives: each
// drive is a fresh temporary directory, C first, then D, E, ... The shell
// gets a fresh allocator too, so its counts belong to the test alone.
class TemporaryDrives
{
public:
    explicit TemporaryDrives(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            FDirs.push_back(std::make_unique<QTemporaryDir>());
        for (int i = 0; i < count; ++i)
            Table.push_back(ShellDrive{char('C' + i), Root(i), QString()});
    }
    ~TemporaryDrives()
    {
        // By bytes: QTemporaryDir cannot remove names that are not UTF-8.
        for (int i = 0; i < int(FDirs.size()); ++i)
            RemoveTree(Root(i));
    }
    TemporaryDrives(const TemporaryDrives &) = delete;
    TemporaryDrives &operator=(const TemporaryDrives &) = delete;

    // The drive table the shell sees; a test may change it.
    std::vector<ShellDrive> Table;

    QByteArray Root(int drive = 0) const { return QFile::encodeName(FDirs.at(std::size_t(drive))->path()); }
    ShellAllocator &Allocator() const { return *FAllocator; }

    // Makes folders (raw bytes, parents included) below a drive's root;
    // returns the full path of the last.
    QByteArray MakeFolders(const std::vector<QByteArray> &relativePaths, int drive = 0) const
    {
        QByteArray path;
        for (const QByteArray &relative : relativePaths) {
            path = Root(drive) + '/' + relative;
            QByteArray partial;
            for (const QByteArray &part : path.split('/')) {
                if (part.isEmpty())
                    continue;
                partial += '/' + part;
                ::mkdir(partial.constData(), 0755);
            }
        }
        return path;
    }
    void MakeFile(const QByteArray &relativePath, int drive = 0) const
    {
        const int fd = ::open((Root(drive) + '/' + relativePath).constData(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    void MakeLink(const QByteArray &target, const QByteArray &relativePath, int drive = 0) const
    {
        [[maybe_unused]] const int result = ::symlink(target.constData(), (Root(drive) + '/' + relativePath).constData());
    }
    void Remove(const QByteArray &relativePath, int drive = 0) const { RemoveTree(Root(drive) + '/' + relativePath); }

    static void RemoveTree(const QByteArray &path)
    {
        ::nftw(path.constData(), [](const char *entry, const struct stat *, int, FTW *) { return ::remove(entry); },
               16, FTW_DEPTH | FTW_PHYS);
    }

private:
    std::vector<std::unique_ptr<QTemporaryDir>> FDirs;
    std::shared_ptr<ShellAllocator> FAllocator = std::make_shared<ShellAllocator>();
    ScopedReplacement<std::shared_ptr<ShellAllocator>> FAllocatorInUse{ShellAllocatorSeam(), FAllocator};
    ScopedReplacement<ShellDriveSource> FDrivesInUse{ShellDriveSeam(), [this] { return Table; }};
};
