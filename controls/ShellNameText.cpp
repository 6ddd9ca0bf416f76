/*
 * Turns a shell name record into narrow text. The Wide kind also hands its buffer back to the
 * shell allocator and clears the pointer, so a second call on the same record gives the empty
 * text.
 */
#include "controls/ShellNameText.h"

#include "platform/shell/ShellAllocator.h"

#include <QString>

#include <cstring>

namespace {
// Takes at most size bytes and stops before the first NUL; with no NUL in range, the whole span is
// taken.
QByteArray UpToNul(const char *begin, std::size_t size)
{
    const void *nul = std::memchr(begin, '\0', size);
    return QByteArray(begin, nul ? qsizetype(static_cast<const char *>(nul) - begin) : qsizetype(size));
}
} // namespace

QByteArray NameRecordText(NameRecord &record, const ShellItem &item)
{
    switch (record.Kind) {
    case NameKind::Wide: {
        if (!record.Wide)
            return QByteArray();
        const QByteArray text = QString::fromUtf16(record.Wide).toLocal8Bit();
        ShellGetMalloc()->Free(record.Wide);
        record.Wide = nullptr;
        return text;
    }
    case NameKind::Offset: {
        const QByteArray bytes = item.IdList();
        // An offset at or past the end of the identifier bytes gives the empty text, so the copy
        // starts inside the bytes.
        if (record.Offset >= std::size_t(bytes.size()))
            return QByteArray();
        return UpToNul(bytes.constData() + record.Offset, std::size_t(bytes.size()) - record.Offset);
    }
    case NameKind::Inline:
        return UpToNul(record.Inline.constData(), std::size_t(record.Inline.size()));
    }
    return QByteArray();
}
