#pragma once

#include <QByteArray>

#include <cstddef>

// Which name of an item is asked for.
enum ShellNameFlags : unsigned {
    ShellNameNormal = 0,
    ShellNameInFolder = 0x1,       // the name inside its parent folder
    ShellNameForParsing = 0x8000,  // the name that parses back to the item (its full path)
};

// How a name record holds its text. The underlying type is fixed so that a
// record of an unknown kind can still be represented (and gives no text).
enum class NameKind : int { Wide = 0, Offset = 1, Inline = 2 };

// A name as the shell hands it out: UTF-16 text in a buffer from the shell's
// allocator, an offset into the item's identifier bytes, or narrow text held
// in the record. Whoever converts a Wide record releases its buffer through
// the allocator and sets it to nullptr; a record still holding one releases
// it when it goes, so no path leaks.
struct NameRecord
{
    NameKind Kind = NameKind::Inline;
    char16_t *Wide = nullptr;
    std::size_t Offset = 0;
    QByteArray Inline;

    NameRecord() = default;
    ~NameRecord();
    NameRecord(NameRecord &&other) noexcept;
    NameRecord &operator=(NameRecord &&other) noexcept;
    NameRecord(const NameRecord &) = delete;
    NameRecord &operator=(const NameRecord &) = delete;

    // A Wide record holding a copy of text in the shell allocator's memory.
    static NameRecord MakeWide(const QString &text);
};
