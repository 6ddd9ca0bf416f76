#include "controls/TFolderTree.h"

#include "platform/application/TApplication.h"
#include "support/ChildTestRun.h"
#include "support/ColourIconTheme.h"
#include "support/RecordingSink.h"
#include "support/ScriptedMountTable.h"
#include "support/TemporaryDrives.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folders closed blue, open green.
const auto *const theme = ::testing::AddGlobalTestEnvironment(new ColourIconTheme(
    {{QStringLiteral("folder"), Qt::blue}, {QStringLiteral("folder-open"), Qt::green}}));

// The path a node keeps, its parsing name.
QByteArray DataText(const TTreeNode *node)
{
    return QByteArray(static_cast<const char *>(node->Data()));
}

// Drive C holds:
//   Alpha/ (with sub/, and a file)   beta/ (no subfolders, one file)
//   .hidden/ (with deep/)            Zeta/ (empty)    readme.txt (a file)
class FolderTreeTest : public ::testing::Test
{
protected:
    FolderTreeTest() : Drives(2)
    {
        Drives.MakeFolders({"Alpha/sub", "beta", ".hidden/deep", "Zeta"});
        Drives.MakeFile("readme.txt");
        Drives.MakeFile("Alpha/notes.txt");
        Drives.MakeFile("beta/only-a-file.txt");
        Drives.MakeFolders({"other"}, 1);
    }

    // A built tree on drive C, as a form shows it.
    std::unique_ptr<TFolderTree> ShownTree()
    {
        auto tree = std::make_unique<TFolderTree>();
        tree->resize(300, 400);
        tree->show();
        return tree;
    }

    static QStringList Texts(const TTreeNode *node)
    {
        QStringList texts;
        for (int i = 0; i < node->Count(); ++i)
            texts << node->Item(i)->Text();
        return texts;
    }
    static TTreeNode *Child(const TTreeNode *node, const QString &text)
    {
        for (int i = 0; i < node->Count(); ++i) {
            if (node->Item(i)->Text() == text)
                return node->Item(i);
        }
        return nullptr;
    }
    // What one build takes from the shell allocator: for each node the
    // shell's display-name buffer and the node's own path copy.
    static std::size_t OneBuild(const TFolderTree &tree) { return 2 * std::size_t(tree.NodeCount()); }

    TemporaryDrives Drives;
    RecordingSink<MessageBoxRequest> Messages{TApplication::MessageBoxSeam()};
};

TEST_F(FolderTreeTest, FirstShowBuildsTheSystemDriveWithSortedFoldersHiddenIncludedAndNoFiles)
{
    const auto tree = ShownTree();

    EXPECT_EQ(tree->Drive(), 'C');
    ASSERT_EQ(tree->TopCount(), 1);
    const TTreeNode *root = tree->TopNode(0);
    EXPECT_EQ(root->Text(), QFile::decodeName(Drives.Root()) + QStringLiteral(" (C:)"));
    EXPECT_EQ(DataText(root), Drives.Root());
    EXPECT_TRUE(root->Expanded());
    // Linguistic order: case does not split the letters apart.
    EXPECT_EQ(Texts(root), (QStringList{".hidden", "Alpha", "beta", "Zeta"}));
    EXPECT_EQ(DataText(Child(root, "Alpha")), Drives.Root() + "/Alpha");
    EXPECT_TRUE(Messages.Recorded.empty());
}

TEST_F(FolderTreeTest, OnlyFoldersWithSubfoldersGetAButtonAndLevelsAreListedOnceOnFirstExpansion)
{
    const auto tree = ShownTree();
    TTreeNode *root = tree->TopNode(0);
    TTreeNode *alpha = Child(root, "Alpha");
    TTreeNode *beta = Child(root, "beta");
    EXPECT_TRUE(alpha->HasChildren());
    EXPECT_TRUE(Child(root, ".hidden")->HasChildren());
    EXPECT_FALSE(beta->HasChildren());
    EXPECT_FALSE(Child(root, "Zeta")->HasChildren());
    EXPECT_EQ(alpha->Count(), 0);  // nothing read below the first level

    // A folder without a button is never listed, even once it has one.
    Drives.MakeFolders({"beta/late"});
    beta->SetExpanded(true);
    EXPECT_FALSE(beta->Expanded());
    EXPECT_EQ(beta->Count(), 0);

    alpha->SetExpanded(true);
    EXPECT_TRUE(alpha->Expanded());
    EXPECT_EQ(Texts(alpha), QStringList{"sub"});

    // Collapsing and expanding again reuses the children read the first time.
    Drives.MakeFolders({"Alpha/added"});
    alpha->SetExpanded(false);
    alpha->SetExpanded(true);
    EXPECT_EQ(Texts(alpha), QStringList{"sub"});

    // A rebuild reads the disk again.
    tree->RecreateWnd();
    alpha = Child(tree->TopNode(0), "Alpha");
    alpha->SetExpanded(true);
    EXPECT_EQ(Texts(alpha), (QStringList{"added", "sub"}));
}

TEST_F(FolderTreeTest, KeyboardAndMouseExpandThroughTheSameLoading)
{
    const auto tree = ShownTree();
    TTreeNode *alpha = Child(tree->TopNode(0), "Alpha");
    TTreeNode *hidden = Child(tree->TopNode(0), ".hidden");

    tree->setFocus();
    tree->SetSelected(alpha);
    QTest::keyClick(tree.get(), Qt::Key_Right);
    EXPECT_TRUE(alpha->Expanded());
    EXPECT_EQ(Texts(alpha), QStringList{"sub"});

    // The expand button sits left of the item, one indentation step back.
    const QRect row = tree->visualItemRect(hidden);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    EXPECT_TRUE(hidden->Expanded());
    EXPECT_EQ(Texts(hidden), QStringList{"deep"});
}

TEST_F(FolderTreeTest, OnExpandingRunsAfterLoadingBeforeExpandingAndItsVetoLeavesTheViewAlone)
{
    const auto tree = ShownTree();
    TTreeNode *alpha = Child(tree->TopNode(0), "Alpha");
    int asked = 0;
    tree->OnExpanding = [&](QObject *sender, TTreeNode *node, bool &allow) {
        EXPECT_EQ(sender, tree.get());
        EXPECT_EQ(node->Count(), 1);  // loaded
        EXPECT_FALSE(node->Expanded());  // not yet expanded
        ++asked;
        allow = false;
    };
    QSignalSpy expanded(tree.get(), &QTreeView::expanded);
    QSignalSpy collapsed(tree.get(), &QTreeView::collapsed);

    // In code, by key and by a click on the expand button alike.
    alpha->SetExpanded(true);
    tree->setFocus();
    tree->SetSelected(alpha);
    QTest::keyClick(tree.get(), Qt::Key_Right);
    QTest::keyClick(tree.get(), Qt::Key_Plus);
    const QRect row = tree->visualItemRect(alpha);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row.center());

    EXPECT_EQ(asked, 5);
    EXPECT_FALSE(alpha->Expanded());
    EXPECT_EQ(Texts(alpha), QStringList{"sub"});
    EXPECT_EQ(expanded.count(), 0);
    EXPECT_EQ(collapsed.count(), 0);

    // Allowed, the same click expands once and tells the view's listeners once.
    tree->OnExpanding = nullptr;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() - tree->indentation() / 2, row.center().y()));
    EXPECT_TRUE(alpha->Expanded());
    EXPECT_EQ(expanded.count(), 1);
    QTest::keyClick(tree.get(), Qt::Key_Left);
    EXPECT_FALSE(alpha->Expanded());
    EXPECT_EQ(collapsed.count(), 1);
}

TEST_F(FolderTreeTest, GetFolderPathGivesTheSelectedFoldersPath)
{
    const auto tree = ShownTree();
    TTreeNode *root = tree->TopNode(0);
    EXPECT_EQ(tree->GetFolderPath(), QByteArray());  // nothing selected yet

    // Focus makes the root the current node without selecting it.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(tree.get(), &focusIn);
    ASSERT_EQ(tree->currentItem(), root);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(tree->GetFolderPath(), QByteArray());

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    EXPECT_EQ(tree->GetFolderPath(), Drives.Root());

    TTreeNode *alpha = Child(root, "Alpha");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(alpha).center());
    EXPECT_EQ(tree->GetFolderPath(), Drives.Root() + "/Alpha");
}

TEST_F(FolderTreeTest, NamesThatAreNotUtf8LookDistinctAndKeepTheirBytesInThePath)
{
    Drives.MakeFolders({"caf\xe9/inner", "caf\xe8"});
    const auto tree = ShownTree();
    TTreeNode *cafe = Child(tree->TopNode(0), QStringLiteral("caf\\xE9"));
    ASSERT_NE(cafe, nullptr);
    EXPECT_NE(Child(tree->TopNode(0), QStringLiteral("caf\\xE8")), nullptr);

    tree->SetSelected(cafe);
    const QByteArray path = tree->GetFolderPath();
    EXPECT_EQ(path, Drives.Root() + "/caf\xe9");
    struct stat info;
    EXPECT_EQ(::stat(path.constData(), &info), 0);

    // Its own listing goes through the same bytes.
    cafe->SetExpanded(true);
    EXPECT_EQ(Texts(cafe), QStringList{"inner"});
}

TEST_F(FolderTreeTest, AFolderThatCannotBeListedGetsNoChildrenAndKeepsItsButton)
{
    if (!IsTestChild()) {
        // A folder that vanished after the build is refused when it is parsed.
        Drives.MakeFolders({"vanished/sub"});
        const auto tree = ShownTree();
        TTreeNode *node = Child(tree->TopNode(0), "vanished");
        Drives.Remove("vanished");
        node->SetExpanded(true);
        EXPECT_EQ(node->Count(), 0);
        EXPECT_TRUE(node->HasChildren());
    }
    // A folder that is there but cannot be listed: root reads every folder,
    // so this part runs again as an unprivileged user.
    if (::geteuid() == 0 && !IsTestChild()) {
        const ChildTestResult child = RunTestInChild(
            {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}, true);
        EXPECT_TRUE(child.Passed) << child.Output.toStdString();
        return;
    }
    ASSERT_NE(::geteuid(), 0u);
    const QByteArray locked = Drives.MakeFolders({"locked/sub"}).chopped(4);
    const auto tree = ShownTree();
    TTreeNode *node = Child(tree->TopNode(0), "locked");
    ASSERT_TRUE(node->HasChildren());

    ASSERT_EQ(::chmod(locked.constData(), 0), 0);  // it parses and binds, but cannot be listed
    node->SetExpanded(true);
    EXPECT_EQ(node->Count(), 0);
    EXPECT_FALSE(node->Expanded());
    EXPECT_TRUE(node->HasChildren());  // the next attempt may succeed
    ::chmod(locked.constData(), 0755);
    node->SetExpanded(true);
    EXPECT_EQ(Texts(node), QStringList{"sub"});
    EXPECT_TRUE(Messages.Recorded.empty());
}

TEST_F(FolderTreeTest, ASymbolicLinkLoopExpandsLevelByLevel)
{
    Drives.MakeFolders({"loop/real"});
    Drives.MakeLink(".", "loop/again");
    const auto tree = ShownTree();

    TTreeNode *node = Child(tree->TopNode(0), "loop");
    for (int level = 0; level < 5; ++level) {
        ASSERT_NE(node, nullptr);
        node->SetExpanded(true);
        ASSERT_EQ(Texts(node), (QStringList{"again", "real"}));
        node = Child(node, "again");
    }
    tree->SetSelected(node);
    EXPECT_EQ(tree->GetFolderPath(), Drives.Root() + "/loop/again/again/again/again/again");
}

TEST_F(FolderTreeTest, AFolderWithOnlyLinksToFoldersHasAButtonAndOpens)
{
    Drives.MakeFolders({"links"});
    Drives.MakeLink("../Alpha", "links/to-alpha");
    Drives.MakeLink("nowhere", "links/dangling");
    const auto tree = ShownTree();
    TTreeNode *links = Child(tree->TopNode(0), "links");
    ASSERT_TRUE(links->HasChildren());
    links->SetExpanded(true);
    EXPECT_EQ(Texts(links), QStringList{"to-alpha"});
    EXPECT_TRUE(Child(links, "to-alpha")->HasChildren());  // Alpha holds sub/
}

// "*" on the top node: every real folder opens, a link back up or into /proc
// stays closed with its button, and the walk ends.
TEST_F(FolderTreeTest, TheStarKeyExpandsAllButNeverALinkBackUp)
{
    Drives.MakeFolders({"loop/real/deeper"});
    Drives.MakeLink(".", "loop/again");       // the folder itself
    Drives.MakeLink("..", "loop/up");         // its parent, the top
    Drives.MakeLink("../..", "loop/real/up"); // two links to the same folder
    Drives.MakeLink("..", "loop/real/back");
    Drives.MakeLink("/proc", "kernel");       // a pseudo file system
    const auto tree = ShownTree();
    tree->setFocus();
    tree->SetSelected(tree->TopNode(0));
    QTest::keyClick(tree.get(), Qt::Key_Asterisk);

    TTreeNode *loop = Child(tree->TopNode(0), "loop");
    TTreeNode *real = Child(loop, "real");
    for (const TTreeNode *open : {loop, real, Child(tree->TopNode(0), "Alpha"), Child(tree->TopNode(0), ".hidden")})
        EXPECT_TRUE(open->Expanded()) << open->Text().toStdString();
    for (const TTreeNode *closed :
         {Child(loop, "again"), Child(loop, "up"), Child(real, "up"), Child(real, "back"), Child(tree->TopNode(0), "kernel")}) {
        ASSERT_NE(closed, nullptr);
        EXPECT_FALSE(closed->Expanded()) << closed->Text().toStdString();
        EXPECT_TRUE(closed->HasChildren());  // still reachable by hand
    }
    EXPECT_EQ(Texts(real), (QStringList{"back", "deeper", "up"}));
}

// Links that fan out without looping (each level links twice to the next)
// make 2^n paths: the walk stops at its bounds and leaves the rest lazy.
TEST_F(FolderTreeTest, TheStarKeyStopsAtItsBounds)
{
    constexpr int Levels = 14;
    for (int level = 0; level < Levels; ++level) {
        const QByteArray here = "fan/" + QByteArray::number(level);
        const QByteArray next = "../" + QByteArray::number(level + 1);
        Drives.MakeFolders({here});
        Drives.MakeLink(next, here + "/a");
        Drives.MakeLink(next, here + "/b");
    }
    Drives.MakeFolders({"fan/" + QByteArray::number(Levels)});
    QByteArray chain = "chain";
    for (int level = 0; level < TCustomTreeView::FullExpandLevels + 5; ++level)
        chain += "/d";
    Drives.MakeFolders({chain});
    const auto tree = ShownTree();

    Child(tree->TopNode(0), "fan")->SetExpanded(true);
    TTreeNode *start = Child(Child(tree->TopNode(0), "fan"), "0");
    tree->FullExpand(start);
    int expanded = 0;
    for (const TTreeNode *node : tree->AllNodes())
        expanded += node->Expanded() ? 1 : 0;
    EXPECT_EQ(expanded, TCustomTreeView::FullExpandCount + 2);  // the top and "fan" were open before

    TTreeNode *node = Child(tree->TopNode(0), "chain");
    tree->FullExpand(node);
    for (int level = 0; level < TCustomTreeView::FullExpandLevels; ++level)
        node = Child(node, "d");
    EXPECT_TRUE(node->Expanded());
    node = Child(node, "d");
    EXPECT_FALSE(node->Expanded());  // one level past the bound stays lazy
    EXPECT_TRUE(node->HasChildren());
}

TEST_F(FolderTreeTest, EveryLevelIsSortedByName)
{
    // Created in order: file systems that list newest first, or by hash,
    // hand them back out of order.
    const QStringList names{"a1", "B2", "c3", "D4", "e5", "F6", "g7", "H8"};
    for (const QString &name : names)
        Drives.MakeFolders({"Alpha/sub/" + name.toUtf8(), "Alpha/sub/a1/" + name.toUtf8()});
    const auto tree = ShownTree();
    Child(tree->TopNode(0), "Alpha")->SetExpanded(true);
    TTreeNode *sub = Child(Child(tree->TopNode(0), "Alpha"), "sub");
    sub->SetExpanded(true);
    Child(sub, "a1")->SetExpanded(true);
    EXPECT_EQ(Texts(sub), names);
    EXPECT_EQ(Texts(Child(sub, "a1")), names);
}

TEST_F(FolderTreeTest, DriveIsUpperCasedAndRebuildsOnlyWhenTheLetterChanges)
{
    const auto tree = ShownTree();
    const std::size_t built = Drives.Allocator().Allocations();

    tree->SetDrive('c');  // the same drive in lower case
    EXPECT_EQ(tree->Drive(), 'C');
    EXPECT_EQ(Drives.Allocator().Allocations(), built);  // no rebuild

    tree->SetDrive('d');
    EXPECT_EQ(tree->Drive(), 'D');
    EXPECT_EQ(DataText(tree->TopNode(0)), Drives.Root(1));
    EXPECT_EQ(Texts(tree->TopNode(0)), QStringList{"other"});

    tree->SetDrive(0);  // back to the system drive, which Drive then reads
    EXPECT_EQ(tree->Drive(), 'C');
    EXPECT_EQ(DataText(tree->TopNode(0)), Drives.Root());

    tree->setProperty("Drive", QChar('d'));
    EXPECT_EQ(tree->property("Drive").toChar(), QChar('D'));
}

TEST_F(FolderTreeTest, ADriveWithNothingBehindItShowsItsRootPathAlone)
{
    const auto tree = ShownTree();
    tree->SetDrive('q');
    ASSERT_EQ(tree->TopCount(), 1);
    EXPECT_EQ(tree->TopNode(0)->Text(), QStringLiteral("Q:\\"));
    EXPECT_EQ(tree->TopNode(0)->Count(), 0);
}

TEST_F(FolderTreeTest, LoadingFromAStoredFormBuildsOnceInLoaded)
{
    TFolderTree tree;
    tree.BeginLoading();
    tree.SetDrive('d');
    tree.show();  // window creation while loading builds nothing
    EXPECT_EQ(tree.Drive(), 'D');
    EXPECT_EQ(tree.TopCount(), 0);
    EXPECT_EQ(Drives.Allocator().Allocations(), 0u);

    tree.Loaded();
    ASSERT_EQ(tree.TopCount(), 1);
    EXPECT_EQ(DataText(tree.TopNode(0)), Drives.Root(1));
    EXPECT_EQ(Drives.Allocator().Live(), std::size_t(tree.NodeCount()));
    EXPECT_EQ(Drives.Allocator().Allocations(), OneBuild(tree));
}

TEST_F(FolderTreeTest, SettingDriveInCodeBuildsOnceWithoutAShow)
{
    TFolderTree tree;
    tree.SetDrive('d');
    EXPECT_EQ(Texts(tree.TopNode(0)), QStringList{"other"});
    EXPECT_EQ(Drives.Allocator().Live(), std::size_t(tree.NodeCount()));
    EXPECT_EQ(Drives.Allocator().Allocations(), OneBuild(tree));
    tree.show();  // the window exists already: no second build
    EXPECT_EQ(Drives.Allocator().Allocations(), OneBuild(tree));
}

TEST_F(FolderTreeTest, ReCreatingTheWindowRebuildsCollapsedWithoutSelection)
{
    const auto tree = ShownTree();
    TTreeNode *alpha = Child(tree->TopNode(0), "Alpha");
    alpha->SetExpanded(true);
    tree->SetSelected(Child(alpha, "sub"));

    tree->SetBorderStyle(TCustomTreeView::bsNone);
    alpha = Child(tree->TopNode(0), "Alpha");
    EXPECT_FALSE(alpha->Expanded());
    EXPECT_EQ(alpha->Count(), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_TRUE(tree->TopNode(0)->Expanded());
}

TEST_F(FolderTreeTest, ANodeRemovedByTheInheritedApiTakesItsTextAlong)
{
    const auto tree = ShownTree();
    Child(tree->TopNode(0), "Alpha")->SetExpanded(true);
    const std::size_t live = Drives.Allocator().Live();

    delete Child(tree->TopNode(0), "Alpha");  // and its child "sub"
    EXPECT_EQ(Drives.Allocator().Live(), live - 2);
    tree->clear();
    EXPECT_EQ(Drives.Allocator().Live(), 0u);
    EXPECT_EQ(Drives.Allocator().ForeignFrees(), 0u);
}

TEST_F(FolderTreeTest, EveryNodeTextIsReleasedExactlyOnce)
{
    {
        const auto tree = ShownTree();
        Child(tree->TopNode(0), "Alpha")->SetExpanded(true);
        Child(tree->TopNode(0), ".hidden")->SetExpanded(true);
        tree->SetDrive('D');
        tree->RecreateWnd();
        EXPECT_GT(Drives.Allocator().Live(), 0u);
    }
    EXPECT_GT(Drives.Allocator().Allocations(), 0u);
    EXPECT_EQ(Drives.Allocator().Frees(), Drives.Allocator().Allocations());
    EXPECT_EQ(Drives.Allocator().ForeignFrees(), 0u);
    EXPECT_EQ(Drives.Allocator().Live(), 0u);
}

TEST_F(FolderTreeTest, NodesShowTheClosedIconAndTheOpenIconWhileSelected)
{
    const auto tree = ShownTree();
    TTreeNode *alpha = Child(tree->TopNode(0), "Alpha");
    const auto shown = [&] { return ColourIconTheme::ColourOf(alpha->data(0, Qt::DecorationRole).value<QIcon>()); };
    EXPECT_EQ(shown(), QColor(Qt::blue));
    tree->SetSelected(alpha);
    EXPECT_EQ(shown(), QColor(Qt::green));
}

// The mount table is read once for the whole life of a tree; building,
// expanding and rebuilding look at no other mount.
TEST(FolderTreeMounts, BuildingAndExpandingReadNoMountTable)
{
    QTemporaryDir home;
    const QByteArray disk = QFile::encodeName(home.path()) + "/disk";
    QDir().mkpath(QFile::decodeName(disk + "/a/b"));
    ScriptedMountTable table(QFile::encodeName(home.path()));
    table.SetMounts(ScriptedMountTable::RootLine() + ScriptedMountTable::Line(disk, "ext4", "/dev/sdx1")
                    + ScriptedMountTable::Line("/mnt/hung", "nfs4", "server:/gone"));
    TFolderTree tree;
    tree.SetDrive('E');  // D is the network share, first by mount point
    tree.show();
    ASSERT_EQ(tree.TopNode(0)->Text(), QFile::decodeName(disk) + QStringLiteral(" (E:)"));
    tree.TopNode(0)->Item(0)->SetExpanded(true);
    tree.RecreateWnd();
    tree.SetSelected(tree.TopNode(0)->Item(0));
    EXPECT_EQ(tree.GetFolderPath(), disk + "/a");
    EXPECT_EQ(table.Reads(), 1);

    // A new mount that sorts first takes a letter of its own: E stays E.
    table.SetMounts(ScriptedMountTable::RootLine() + ScriptedMountTable::Line("/media/a", "vfat", "/dev/sdy1")
                    + ScriptedMountTable::Line(disk, "ext4", "/dev/sdx1")
                    + ScriptedMountTable::Line("/mnt/hung", "nfs4", "server:/gone"));
    tree.RecreateWnd();
    EXPECT_EQ(DataText(tree.TopNode(0)), disk);
    EXPECT_EQ(table.Reads(), 2);
}

} // namespace
