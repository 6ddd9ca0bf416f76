#pragma once

#include "platform/shell/ShellItem.h"

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QStyle>

#include <map>
#include <vector>

// The shell's one list of small icons, shared by every control that shows
// shell items. Controls point into it by index and never own it; it lives as
// long as the application object, which owns it.
class ShellImageList : public QObject
{
    Q_OBJECT
public:
    // The list, created on first use; nullptr without an application object.
    static ShellImageList *System();

    int Count() const { return int(FIcons.size()); }
    // A null icon for an index outside the list (-1 included).
    QIcon Icon(int index) const;

    // The index of a freedesktop theme icon, or of the style's standard icon
    // when the theme has none; -1 when neither exists.
    int IndexOf(const QString &themeName, QStyle::StandardPixmap fallback);

private:
    explicit ShellImageList(QObject *parent) : QObject(parent) {}

    std::vector<QIcon> FIcons;
    std::map<QString, int> FIndexByName;
};

// The index of an item's small icon in the system list (open: the icon of
// an opened folder); -1 when the item cannot be found or has no icon. A
// drive's root shows its kind: a disk, removable media or a network share.
int ShellIconIndex(const ShellItem &item, bool open);

// The list that holds the icons of path's items; nullptr when path (drive
// form or absolute) names no object or there is no list.
ShellImageList *ShellImageListFor(const QByteArray &path);

// The small icon of a drive's root ("X:\"); a null icon when there is none.
QIcon ShellDriveIcon(const QByteArray &rootPath);
