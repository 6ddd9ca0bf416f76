#include "platform/shell/ShellFolder.h"

#include "platform/files/NativeFileName.h"
#include "platform/shell/ShellDrives.h"

#include <QString>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

#include <sys/stat.h>

namespace {

QByteArray WithoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

std::optional<ShellItem> ItemAt(const QByteArray &path, char driveLetter)
{
    struct stat info;
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return std::nullopt;
    ShellItem::Status status;
    status.Known = true;
    status.Links = info.st_nlink;
    return ShellItem(path, driveLetter, status);
}

} // namespace

ShellFolder ShellFolder::Desktop()
{
    return ShellFolder(QByteArray());
}

std::optional<ShellItem> ShellFolder::ParseDisplayName(const QByteArray &path) const
{
    if (!IsDesktop()) {
        if (path.isEmpty() || path.contains('/'))
            return std::nullopt;
        return ItemAt(FPath + (FPath.endsWith('/') ? "" : "/") + path, 0);
    }
    const std::vector<ShellDrive> drives = ShellDriveTable();
    const QByteArray resolved = WithoutTrailingSlashes(ResolveDrivePath(path, drives));
    if (!resolved.startsWith('/'))
        return std::nullopt;
    // A path that is exactly a drive's root stands for the drive. The mount
    // table vouches for it, so naming or drawing a drive never waits on its
    // file system (a hung network mount); using it does.
    for (const ShellDrive &drive : drives) {
        if (drive.RootPath == resolved)
            return ShellItem(resolved, drive.Letter);
    }
    return ItemAt(resolved, 0);
}

std::unique_ptr<ShellFolder> ShellFolder::BindToObject(const ShellItem &item) const
{
    struct stat info;
    if (::stat(item.Path().constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return nullptr;
    return std::unique_ptr<ShellFolder>(new ShellFolder(item.Path()));
}

std::unique_ptr<ShellEnumerator> ShellFolder::EnumObjects(unsigned flags) const
{
    if (IsDesktop())
        return nullptr;
    return ShellEnumerator::Open(FPath, flags);
}

namespace {

// Where the file system counts them, the links tell without a listing: "."
// and the entry in the parent, plus one ".." per subfolder. That proves
// subfolders only: links to folders are not counted, and a count of 1 means
// the counter overflowed (ext4 past 65,000), so anything else is decided by
// listing.
bool LinksProveSubfolders(const ShellItem &item)
{
    ShellItem::Status status = item.ItemStatus();
    if (!status.Known) {
        struct stat info;
        if (::stat(item.Path().constData(), &info) != 0)
            return false;
        status.Known = true;
        status.Links = info.st_nlink;
    }
    if (status.Counting == ShellItem::LinkCount::Unknown)
        status.Counting = LinkCountingOf(item.Path());
    return status.Counting == ShellItem::LinkCount::Counted && status.Links > 2;
}

} // namespace

std::uint32_t ShellFolder::GetAttributesOf(const ShellItem &item, std::uint32_t mask) const
{
    return GetAttributesOf(std::vector<ShellItem>{item}, mask).front();
}

std::vector<std::uint32_t> ShellFolder::GetAttributesOf(const std::vector<ShellItem> &items, std::uint32_t mask) const
{
    std::vector<std::uint32_t> attributes(items.size(), 0);
    if (!(mask & ShellAttributeHasSubfolder))
        return attributes;
    std::vector<std::size_t> undecided;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (LinksProveSubfolders(items[i]))
            attributes[i] = ShellAttributeHasSubfolder;
        else
            undecided.push_back(i);
    }
    const auto scan = [&](std::size_t i) {
        if (HasSubfolderByScan(items[i].Path()))
            attributes[i] = ShellAttributeHasSubfolder;  // each worker writes its own elements
    };
    if (undecided.size() < 64)
        std::for_each(undecided.begin(), undecided.end(), scan);
    else
        QtConcurrent::blockingMap(undecided, scan);
    return attributes;
}

NameRecord ShellFolder::GetDisplayNameOf(const ShellItem &item, unsigned flags) const
{
    NameRecord record;
    if (flags & ShellNameForParsing) {
        if (flags & ShellNameInFolder) {
            record.Kind = NameKind::Inline;
            record.Inline = item.Name();
        } else {
            record.Kind = NameKind::Offset;
            record.Offset = ShellItem::PathOffset;
        }
        return record;
    }
    if (item.DriveLetter()) {
        const std::vector<ShellDrive> table = ShellDriveTable();
        QString place = DisplayFileName(item.Path());
        for (const ShellDrive &drive : table) {
            if (drive.Letter == item.DriveLetter())
                place = DrivePlaceName(drive, table);
        }
        return NameRecord::MakeWide(place + QStringLiteral(" (") + QChar(item.DriveLetter()) + QStringLiteral(":)"));
    }
    // Bytes that are not UTF-8 show escaped; the parsing name keeps them.
    return NameRecord::MakeWide(DisplayFileName(item.Name()));
}
