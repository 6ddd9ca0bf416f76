/*
 * Manages the ownership of a name record's Wide buffer. The buffer is allocated and freed through
 * the shell allocator and is handed on only by moves.
 */
#include "platform/shell/ShellNames.h"

#include "platform/shell/ShellAllocator.h"

#include <QString>

#include <cstring>
#include <utility>

NameRecord::~NameRecord()
{
    if (Wide)
        ShellGetMalloc()->Free(Wide);
}

NameRecord::NameRecord(NameRecord &&other) noexcept
    : Kind(other.Kind), Wide(std::exchange(other.Wide, nullptr)), Offset(other.Offset),
      Inline(std::move(other.Inline))
{
}

NameRecord &NameRecord::operator=(NameRecord &&other) noexcept
{
    // A self-move is skipped; otherwise the record would free its own buffer and then keep the
    // freed pointer.
    if (this != &other) {
        if (Wide)
            ShellGetMalloc()->Free(Wide);
        Kind = other.Kind;
        Wide = std::exchange(other.Wide, nullptr);
        Offset = other.Offset;
        Inline = std::move(other.Inline);
    }
    return *this;
}

NameRecord NameRecord::MakeWide(const QString &text)
{
    NameRecord record;
    record.Kind = NameKind::Wide;
    // This leaves room for the UTF-16 units plus a terminator. For example, "abc" needs (3 + 1) *
    // 2 = 8 bytes; the copy fills 6 of them and the last unit is set to zero.
    const std::size_t bytes = (std::size_t(text.size()) + 1) * sizeof(char16_t);
    record.Wide = static_cast<char16_t *>(ShellGetMalloc()->Alloc(bytes));
    std::memcpy(record.Wide, text.utf16(), bytes - sizeof(char16_t));
    record.Wide[text.size()] = u'\0';
    return record;
}
