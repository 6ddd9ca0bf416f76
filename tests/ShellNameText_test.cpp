/*
 * Tests NameRecordText, which turns each kind of NameRecord into bytes, and the counting
 * ShellAllocator behind wide records. TemporaryDrives supplies a fresh allocator, so allocation
 * and free counts show whether a wide record's buffer was released, whether or not it was ever
 * converted.
 */
#include "controls/ShellNameText.h"
#include "platform/shell/ShellAllocator.h"

#include "support/TemporaryDrives.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellNameText, EachKindOfRecordGivesItsText)
{
    TemporaryDrives drives;  // a fresh allocator to count with
    const ShellItem item("/some/path");  // identifier bytes: 2 size bytes, the path, NUL

    // Converting a wide record gives its text as UTF-8, frees the buffer, and leaves the Wide
    // pointer null.
    NameRecord wide = NameRecord::MakeWide(QStringLiteral("データ"));
    EXPECT_EQ(NameRecordText(wide, item), QStringLiteral("データ").toUtf8());
    EXPECT_EQ(wide.Wide, nullptr);
    EXPECT_EQ(drives.Allocator().Frees(), 1u);  // the shell's buffer went back

    struct Case
    {
        const char *Name;
        NameKind Kind;
        std::size_t Offset;
        QByteArray Inline;
        QByteArray Expected;
    };
    // PathOffset is where the path starts after the two size bytes, so +6 skips "/some/" and
    // leaves "path". An offset of 500 lies past the end and gives empty text, an inline record
    // stops at its NUL, and an unknown kind gives empty text.
    const Case cases[] = {
        {"offset into the identifier", NameKind::Offset, ShellItem::PathOffset, {}, "/some/path"},
        {"offset inside the path", NameKind::Offset, ShellItem::PathOffset + 6, {}, "path"},
        {"offset past the end", NameKind::Offset, 500, {}, ""},
        {"inline, up to its NUL", NameKind::Inline, 0, QByteArray("name\0rest", 9), "name"},
        {"unknown kind", static_cast<NameKind>(7), 0, "ignored", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        NameRecord record;
        record.Kind = c.Kind;
        record.Offset = c.Offset;
        record.Inline = c.Inline;
        EXPECT_EQ(NameRecordText(record, item), c.Expected);
    }
    // None of the records in the table left an allocation behind.
    EXPECT_EQ(drives.Allocator().Live(), 0u);
}

TEST(ShellNameText, AWideRecordThatIsNeverConvertedStillReleasesItsBuffer)
{
    TemporaryDrives drives;
    { const NameRecord unused = NameRecord::MakeWide(QStringLiteral("x")); }
    EXPECT_EQ(drives.Allocator().Allocations(), 1u);
    EXPECT_EQ(drives.Allocator().Frees(), 1u);
}

TEST(ShellAllocator, CountsAndRefusesWhatItDidNotHandOut)
{
    ShellAllocator allocator;
    void *block = allocator.Alloc(8);
    allocator.Free(block);
    // The counts below show that a null pointer is counted neither as a free nor as a foreign
    // free; only the second release of block and the free of the stack address make up the 2.
    allocator.Free(block);  // a second release is refused, not passed on
    int local = 0;
    allocator.Free(&local);
    allocator.Free(nullptr);
    EXPECT_EQ(allocator.Allocations(), 1u);
    EXPECT_EQ(allocator.Frees(), 1u);
    EXPECT_EQ(allocator.ForeignFrees(), 2u);
    EXPECT_EQ(allocator.Live(), 0u);
}

} // namespace
