/*
 * Tests the system image list: a folder gets different closed and open icon indexes, and a drive
 * root gets an index of its own. A freshly parsed item for the same path gets the same index, and
 * looking up the list by drive root returns the one system list. A missing path gets index -1 with
 * a null icon, and an unknown drive gets no icon and no list.
 */
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellImageList.h"

#include "support/TemporaryDrives.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellImageList, FoldersHaveAClosedAndAnOpenIconAndDrivesTheirOwn)
{
    TemporaryDrives drives;
    drives.MakeFolders({"folder"});
    const ShellFolder desktop = ShellFolder::Desktop();
    const ShellItem folder = *desktop.ParseDisplayName("C:\\folder");
    const ShellItem root = *desktop.ParseDisplayName("C:\\");
    ShellImageList *list = ShellImageList::System();
    ASSERT_NE(list, nullptr);

    const int closed = ShellIconIndex(folder, false);
    const int open = ShellIconIndex(folder, true);
    const int drive = ShellIconIndex(root, false);
    EXPECT_GE(closed, 0);
    EXPECT_GE(open, 0);
    EXPECT_NE(closed, open);
    EXPECT_NE(drive, closed);
    EXPECT_FALSE(list->Icon(drive).isNull());
    // A second parse of the same folder yields the same index, because every item draws from one
    // shared list.
    EXPECT_EQ(ShellIconIndex(*desktop.ParseDisplayName("C:\\folder"), false), closed);  // one shared list
    EXPECT_EQ(ShellImageListFor("C:\\"), list);
    EXPECT_FALSE(ShellDriveIcon("C:\\").isNull());
}

TEST(ShellImageList, WhatCannotBeFoundHasNoIcon)
{
    TemporaryDrives drives;
    // -1 marks an item that cannot be found, and asking the list for icon -1 gives a null icon.
    EXPECT_EQ(ShellIconIndex(ShellItem(drives.Root() + "/missing"), false), -1);
    EXPECT_TRUE(ShellImageList::System()->Icon(-1).isNull());
    EXPECT_TRUE(ShellDriveIcon("Q:\\").isNull());
    EXPECT_EQ(ShellImageListFor("Q:\\"), nullptr);
}

} // namespace
