/*
 * Keeps one application-wide icon list that grows on demand. IndexOf caches the index found for
 * each theme name, including -1 for a miss, so each name is resolved only once. The free functions
 * turn shell items and drive roots into indexes into that list, either through the drive table or
 * by parsing the path at the desktop.
 */
#include "platform/shell/ShellImageList.h"

#include "platform/shell/ShellDrives.h"
#include "platform/shell/ShellFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

ShellImageList *ShellImageList::System()
{
    // The QPointer becomes null when the application object deletes the list, so a later call
    // creates a new one only if an application object exists again.
    static QPointer<ShellImageList> list;
    // A QCoreApplication without widgets is not enough, because IndexOf falls back to
    // QApplication::style().
    if (!list && qobject_cast<QApplication *>(QCoreApplication::instance()))
        list = new ShellImageList(QCoreApplication::instance());
    return list;
}

QIcon ShellImageList::Icon(int index) const
{
    if (index < 0 || index >= Count())
        return QIcon();
    return FIcons[std::size_t(index)];
}

int ShellImageList::IndexOf(const QString &themeName, QStyle::StandardPixmap fallback)
{
    const auto found = FIndexByName.find(themeName);
    if (found != FIndexByName.end())
        return found->second;
    QIcon icon = QIcon::fromTheme(themeName);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(fallback);
    // A new icon's index is the count before the push: with three icons cached it gets 3. A null
    // icon stores -1 instead, so the failed lookup is not repeated.
    const int index = icon.isNull() ? -1 : Count();
    if (index >= 0)
        FIcons.push_back(icon);
    FIndexByName[themeName] = index;
    return index;
}

namespace {

int DriveIconIndex(ShellImageList &list, ShellDriveKind kind)
{
    switch (kind) {
    case ShellDriveKind::Network:
        return list.IndexOf(QStringLiteral("folder-remote"), QStyle::SP_DriveNetIcon);
    case ShellDriveKind::Removable:
        return list.IndexOf(QStringLiteral("drive-removable-media"), QStyle::SP_DriveHDIcon);
    case ShellDriveKind::Fixed:
        break;
    }
    return list.IndexOf(QStringLiteral("drive-harddisk"), QStyle::SP_DriveHDIcon);
}

} // namespace

int ShellIconIndex(const ShellItem &item, bool open)
{
    ShellImageList *list = ShellImageList::System();
    if (!list)
        return -1;
    // A drive's icon comes from the drive table, without looking at the drive.
    if (item.DriveLetter()) {
        // A letter missing from the drive table gives -1 instead of a guessed icon.
        for (const ShellDrive &drive : ShellDriveTable()) {
            if (drive.Letter == item.DriveLetter())
                return DriveIconIndex(*list, drive.Kind);
        }
        return -1;
    }
    // An item found by a listing is known to exist; spare it another stat.
    if (!item.ItemStatus().Known && !ShellFolder::Desktop().ParseDisplayName(item.Path()))
        return -1;
    // The home path is compared as encoded bytes, since an item's path holds exact file-system
    // bytes rather than text.
    if (item.Path() == QFile::encodeName(QDir::homePath()))
        return list->IndexOf(QStringLiteral("user-home"), QStyle::SP_DirHomeIcon);
    // Every other item that exists, whatever its type, gets a folder icon.
    return open ? list->IndexOf(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon)
                : list->IndexOf(QStringLiteral("folder"), QStyle::SP_DirIcon);
}

ShellImageList *ShellImageListFor(const QByteArray &path)
{
    if (!ShellFolder::Desktop().ParseDisplayName(path))
        return nullptr;
    return ShellImageList::System();
}

QIcon ShellDriveIcon(const QByteArray &rootPath)
{
    const std::optional<ShellItem> root = ShellFolder::Desktop().ParseDisplayName(rootPath);
    if (!root)
        return QIcon();
    ShellImageList *list = ShellImageList::System();
    // An index of -1 from ShellIconIndex becomes a null icon through Icon's range check.
    return list ? list->Icon(ShellIconIndex(*root, false)) : QIcon();
}
