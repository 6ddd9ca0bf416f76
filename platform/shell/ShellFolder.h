#pragma once

#include "platform/shell/ShellEnumerator.h"
#include "platform/shell/ShellItem.h"
#include "platform/shell/ShellNames.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Attributes that can be asked of an item.
enum ShellAttributes : std::uint32_t {
    ShellAttributeHasSubfolder = 0x80000000u,
};

// A folder of the shell namespace. The desktop is its root: it parses drive
// paths ("X:\..." with either slash) and absolute paths; any other folder
// parses names relative to itself.
class ShellFolder
{
public:
    static ShellFolder Desktop();

    bool IsDesktop() const { return FPath.isEmpty(); }
    const QByteArray &Path() const { return FPath; }

    // The item a path names, or nothing when there is no such object. A
    // drive's root is taken from the drive table without looking at it.
    std::optional<ShellItem> ParseDisplayName(const QByteArray &path) const;

    // The folder an item stands for; nullptr when the item is no folder.
    std::unique_ptr<ShellFolder> BindToObject(const ShellItem &item) const;

    // A listing of this folder (ShellEnumFlags); nullptr when it cannot be
    // listed (no permission, vanished, not a folder).
    std::unique_ptr<ShellEnumerator> EnumObjects(unsigned flags) const;

    // The attributes of mask that the item has.
    std::uint32_t GetAttributesOf(const ShellItem &item, std::uint32_t mask) const;
    // The same for many items of this folder at once, in their order. The
    // listings that decide ShellAttributeHasSubfolder where link counts do
    // not run side by side: they are independent system calls that mostly
    // wait on the kernel, and a level may hold thousands of folders.
    std::vector<std::uint32_t> GetAttributesOf(const std::vector<ShellItem> &items, std::uint32_t mask) const;

    // The item's name (ShellNameFlags). The display name comes as Wide text
    // (bytes that are not UTF-8 written as "\xE9"); a drive root shows its
    // place (DrivePlaceName) and " (X:)". The parsing
    // name is the full path as an offset into the item's identifier bytes,
    // so its bytes stay exact; inside the folder it is the name, inline.
    NameRecord GetDisplayNameOf(const ShellItem &item, unsigned flags) const;

private:
    explicit ShellFolder(QByteArray path) : FPath(std::move(path)) {}

    QByteArray FPath;  // empty for the desktop
};

