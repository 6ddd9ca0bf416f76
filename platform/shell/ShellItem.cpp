/*
 * Builds shell items from exact path bytes and derives from them the last name and the
 * length-prefixed identifier bytes.
 */
#include "platform/shell/ShellItem.h"

#include <algorithm>
#include <utility>

ShellItem::ShellItem(QByteArray path, char driveLetter) : FPath(std::move(path)), FDriveLetter(driveLetter) {}

ShellItem::ShellItem(QByteArray path, char driveLetter, Status status)
    : FPath(std::move(path)), FDriveLetter(driveLetter), FStatus(status)
{
}

QByteArray ShellItem::Name() const
{
    if (FPath == "/")
        return FPath;
    return FPath.mid(FPath.lastIndexOf('/') + 1);
}

QByteArray ShellItem::IdList() const
{
    // The size counts the two-byte prefix, the path and the NUL, capped at 0xFFFF. For example,
    // "/a" gives 2 + 2 + 1 = 5, stored as 05 00.
    const qsizetype size = std::min<qsizetype>(PathOffset + FPath.size() + 1, 0xFFFF);
    QByteArray bytes;
    bytes.reserve(PathOffset + FPath.size() + 1);
    bytes.append(char(size & 0xFF)).append(char((size >> 8) & 0xFF));
    bytes.append(FPath).append('\0');
    return bytes;
}
