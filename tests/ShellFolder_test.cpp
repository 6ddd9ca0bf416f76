/*
 * Tests the shell folder layer against a temporary drive whose tree the fixture builds in its
 * constructor, with drive C: standing for that drive's root. Most checks follow one chain:
 * ParseDisplayName turns a path into a ShellItem, BindToObject opens that item as a ShellFolder,
 * and EnumObjects returns a ShellEnumerator whose Next yields items until it comes back empty. The
 * tests cover listing filters, path parsing, the has-subfolder attribute and display names. They
 * also cover a folder that disappears after it was bound.
 */
#include "platform/shell/ShellFolder.h"

#include "support/TemporaryDrives.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class ShellFolderTest : public ::testing::Test
{
protected:
    ShellFolderTest()
    {
        // Each folder gives HasSubfolder one case: plain has a child, empty has nothing,
        // files-only holds only a file and links-only holds only a link. The name starting with a
        // dot is hidden. The last name contains a byte that is not valid UTF-8.
        Drives.MakeFolders({"plain/child", ".hidden", "empty", "files-only", "links-only", "caf\xe9"});
        Drives.MakeFile("top.txt");
        Drives.MakeFile("files-only/a.txt");
        // The link target is relative to the link's own folder, so "../plain" from links-only
        // reaches plain.
        Drives.MakeLink("../plain", "links-only/to-plain");
        Drives.MakeLink("plain", "link-to-plain");
        // The target does not exist, so the listing counts this link as a non-folder rather than
        // as a folder.
        Drives.MakeLink("nowhere", "dangling");
    }

    // Collects names into a set, so the order the enumerator returns them in does not matter.
    std::set<QByteArray> Names(unsigned flags) const
    {
        const std::unique_ptr<ShellFolder> folder = Desktop.BindToObject(*Desktop.ParseDisplayName("C:\\"));
        std::set<QByteArray> names;
        const std::unique_ptr<ShellEnumerator> listing = folder->EnumObjects(flags);
        while (const std::optional<ShellItem> item = listing->Next())
            names.insert(item->Name());
        return names;
    }
    bool HasSubfolder(const QByteArray &relative) const
    {
        // Parses by absolute path rather than through C:, so the item carries no drive letter.
        const std::optional<ShellItem> item = Desktop.ParseDisplayName(Drives.Root() + '/' + relative);
        // Asks for the HasSubfolder bit alone and masks the answer with it, so other attribute
        // bits cannot make the result true.
        return Desktop.GetAttributesOf(*item, ShellAttributeHasSubfolder) & ShellAttributeHasSubfolder;
    }

    TemporaryDrives Drives;
    const ShellFolder Desktop = ShellFolder::Desktop();
};

TEST_F(ShellFolderTest, ListingGivesFoldersAndLinksToFoldersWithHiddenOnesOnRequest)
{
    // link-to-plain counts as a folder because its target is one; .hidden is missing until hidden
    // items are requested.
    const std::set<QByteArray> visible{"plain", "empty", "files-only", "links-only", "caf\xe9", "link-to-plain"};
    EXPECT_EQ(Names(ShellEnumFolders), visible);

    std::set<QByteArray> withHidden = visible;
    withHidden.insert(".hidden");
    EXPECT_EQ(Names(ShellEnumFolders | ShellEnumIncludeHidden), withHidden);

    // Only top-level items appear, so the file inside files-only and the link inside links-only
    // are not listed.
    EXPECT_EQ(Names(ShellEnumNonFolders), (std::set<QByteArray>{"top.txt", "dangling"}));
}

TEST_F(ShellFolderTest, ParsingTakesDrivePathsAndAbsolutePathsAndRefusesWhatIsNotThere)
{
    // A lower-case drive letter is accepted and reported back as upper case.
    const std::optional<ShellItem> root = Desktop.ParseDisplayName("c:\\");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Path(), Drives.Root());
    EXPECT_EQ(root->DriveLetter(), 'C');

    const std::optional<ShellItem> child = Desktop.ParseDisplayName("C:\\plain\\child");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Path(), Drives.Root() + "/plain/child");
    // Only a drive root carries a drive letter; a deeper path reports 0.
    EXPECT_EQ(child->DriveLetter(), 0);
    // A trailing slash is dropped from the stored path.
    EXPECT_EQ(Desktop.ParseDisplayName(Drives.Root() + "/caf\xe9/")->Path(), Drives.Root() + "/caf\xe9");

    // A missing path, an unknown drive and a relative name each give an empty optional; a file
    // parses but cannot be bound as a folder.
    EXPECT_FALSE(Desktop.ParseDisplayName("C:\\missing"));
    EXPECT_FALSE(Desktop.ParseDisplayName("Q:\\"));
    EXPECT_FALSE(Desktop.ParseDisplayName("relative"));
    EXPECT_FALSE(Desktop.BindToObject(*Desktop.ParseDisplayName(Drives.Root() + "/top.txt")));
}

TEST_F(ShellFolderTest, HasSubfolderIsSetOnlyForFoldersWithSubfolders)
{
    EXPECT_TRUE(HasSubfolder("plain"));
    EXPECT_FALSE(HasSubfolder("empty"));
    EXPECT_FALSE(HasSubfolder("files-only"));
    // A link to a folder is a subfolder, although link counts leave it out.
    EXPECT_TRUE(HasSubfolder("links-only"));
    // Listed items answer from what the listing learnt, the same way.
    const std::unique_ptr<ShellFolder> folder = Desktop.BindToObject(*Desktop.ParseDisplayName("C:\\"));
    const std::unique_ptr<ShellEnumerator> listing = folder->EnumObjects(ShellEnumFolders);
    while (const std::optional<ShellItem> item = listing->Next()) {
        if (item->Name() == "plain" || item->Name() == "empty") {
            // The item comes from the listing rather than from parsing, and it must give the same
            // answer as a parsed item.
            EXPECT_EQ(bool(folder->GetAttributesOf(*item, ShellAttributeHasSubfolder)), item->Name() == "plain");
        }
    }
}

TEST_F(ShellFolderTest, ALinkCountOfOneOnACountingFileSystemIsNotTakenAsNoSubfolders)
{
    // ext4 gives up counting past 65,000 subfolders and reports 1 link.
    ShellItem::Status overflowed;
    // Built by hand: the status is known, the link count is 1 and the file system counts links,
    // which is the combination ext4 reports after overflow.
    overflowed.Known = true;
    overflowed.Links = 1;
    overflowed.Counting = ShellItem::LinkCount::Counted;
    const ShellItem plain(Drives.Root() + "/plain", 0, overflowed);
    // plain does have a child, so the attribute must still be set despite the count of 1.
    EXPECT_TRUE(Desktop.GetAttributesOf(plain, ShellAttributeHasSubfolder) & ShellAttributeHasSubfolder);
}

TEST_F(ShellFolderTest, TheScanCountsLinksToFoldersAndStopsAtTheFirst)
{
    // Where link counts are not kept, a listing decides.
    EXPECT_TRUE(HasSubfolderByScan(Drives.Root() + "/plain"));
    EXPECT_TRUE(HasSubfolderByScan(Drives.Root() + "/links-only"));
    EXPECT_FALSE(HasSubfolderByScan(Drives.Root() + "/files-only"));
    // A path that does not exist gives false rather than an error.
    EXPECT_FALSE(HasSubfolderByScan(Drives.Root() + "/vanished"));
}

TEST_F(ShellFolderTest, NamesShowTheDriveAndKeepTheParsingBytes)
{
    const std::optional<ShellItem> root = Desktop.ParseDisplayName("C:\\");
    // Without a label, the drive's name is its root path followed by " (C:)".
    NameRecord display = Desktop.GetDisplayNameOf(*root, ShellNameInFolder);
    ASSERT_EQ(display.Kind, NameKind::Wide);
    EXPECT_EQ(QString::fromUtf16(display.Wide), QFile::decodeName(Drives.Root()) + " (C:)");

    // Setting the label of the first drive-table entry makes the label replace the path in the
    // name.
    Drives.Table[0].Label = QStringLiteral("データ");
    display = Desktop.GetDisplayNameOf(*root, ShellNameInFolder);
    EXPECT_EQ(QString::fromUtf16(display.Wide), QStringLiteral("データ (C:)"));

    // Bytes that are not UTF-8 show as escapes, so that no two names look
    // alike; valid sequences show as what they are.
    Drives.MakeFolders({"caf\xe8", "caf\xc3\xa9\xff"});
    // Each pair gives a name's raw bytes and the text expected on screen: an invalid byte shows as
    // an upper-case \x escape, while the valid two-byte sequence before 0xFF shows as its
    // character.
    for (const auto &[bytes, shown] : {std::pair{QByteArray("caf\xe9"), QStringLiteral("caf\\xE9")},
                                       std::pair{QByteArray("caf\xe8"), QStringLiteral("caf\\xE8")},
                                       std::pair{QByteArray("caf\xc3\xa9\xff"), QStringLiteral("caf\u00e9\\xFF")}}) {
        const std::optional<ShellItem> item = Desktop.ParseDisplayName(Drives.Root() + '/' + bytes);
        display = Desktop.GetDisplayNameOf(*item, ShellNameInFolder);
        EXPECT_EQ(QString::fromUtf16(display.Wide), shown);
    }
    const std::optional<ShellItem> cafe = Desktop.ParseDisplayName(Drives.Root() + "/caf\xe9");
    // The parsing name comes back as an offset into the item's identifier bytes, so it is the
    // exact path bytes up to and including their NUL, with no conversion.
    const NameRecord parsing = Desktop.GetDisplayNameOf(*cafe, ShellNameForParsing);
    ASSERT_EQ(parsing.Kind, NameKind::Offset);
    EXPECT_EQ(cafe->IdList().mid(qsizetype(parsing.Offset)), Drives.Root() + "/caf\xe9" + '\0');
}

TEST_F(ShellFolderTest, AFolderThatVanishedCannotBeListed)
{
    // The folder is bound while plain still exists; listing it after the removal gives a null
    // enumerator.
    const std::unique_ptr<ShellFolder> folder = Desktop.BindToObject(*Desktop.ParseDisplayName("C:\\plain"));
    Drives.Remove("plain");
    EXPECT_EQ(folder->EnumObjects(ShellEnumFolders), nullptr);
}

} // namespace
