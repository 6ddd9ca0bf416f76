/*
 * Keeps one application-wide list of icons, looked up in the icon theme with a style icon as
 * fallback and addressed by index, and maps shell items to indexes in it. IndexOf adds each theme
 * name's icon once and caches its index, so repeated lookups return the same index. ShellIconIndex
 * chooses a drive, home or folder icon for an item; ShellImageListFor and ShellDriveIcon first
 * have the desktop folder parse the path.
 */
#include "platform/ShellImageList.h"

#include "platform/ShellFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

ShellImageList *ShellImageList::System()
{
    static QPointer<ShellImageList> list;
    // Created only when the application is a QApplication, whose style the fallback icons need;
    // otherwise null. Parented to the application, so the QPointer reads null after it is
    // destroyed and a later call creates a new list.
    if (!list && qobject_cast<QApplication *>(QCoreApplication::instance()))
        list = new ShellImageList(QCoreApplication::instance());
    return list;
}

QIcon ShellImageList::Icon(int index) const
{
    // Out-of-range indexes, -1 among them, give a null icon.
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
    // A new icon's index is its position once appended; a null icon caches -1 so the name is not
    // looked up again.
    const int index = icon.isNull() ? -1 : Count();
    if (index >= 0)
        FIcons.push_back(icon);
    FIndexByName[themeName] = index;
    return index;
}

namespace {

bool IsRemovableMountPoint(const QByteArray &path)
{
    return path.startsWith("/media/") || path.startsWith("/run/media/") || path.startsWith("/mnt/");
}

} // namespace

int ShellIconIndex(const ShellItem &item, bool open)
{
    ShellImageList *list = ShellImageList::System();
    // An item found by a listing is known to exist; spare it another stat.
    if (!list || (!item.ItemStatus().Known && !ShellFolder::Desktop().ParseDisplayName(item.Path())))
        return -1;
    if (item.DriveLetter()) {
        return IsRemovableMountPoint(item.Path())
                   ? list->IndexOf(QStringLiteral("drive-removable-media"), QStyle::SP_DriveHDIcon)
                   : list->IndexOf(QStringLiteral("drive-harddisk"), QStyle::SP_DriveHDIcon);
    }
    // The home folder is compared by its exact encoded bytes.
    if (item.Path() == QFile::encodeName(QDir::homePath()))
        return list->IndexOf(QStringLiteral("user-home"), QStyle::SP_DirHomeIcon);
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
    // An index of -1 from ShellIconIndex makes Icon return a null icon.
    return list ? list->Icon(ShellIconIndex(*root, false)) : QIcon();
}
