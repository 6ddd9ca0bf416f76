#include "controls/TFolderTree.h"

#include "support/RecordingMessageSink.h"
#include "support/RecordedRegistrations.h"
#include "support/TemporaryDrives.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    static QByteArray DataText(const TTreeNode *node) { return QByteArray(static_cast<const char *>(node->Data())); }
    // What one build takes from the shell allocator: for each node the
    // shell's display-name buffer and the node's own path copy.
    static std::size_t OneBuild(const TFolderTree &tree) { return 2 * std::size_t(tree.NodeCount()); }

    TemporaryDrives Drives;
    RecordingMessageSink Messages;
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
    EXPECT_TRUE(Messages.Boxes.empty());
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

TEST_F(FolderTreeTest, OnExpandingRunsAfterLoadingAndItsVetoKeepsTheChildren)
{
    const auto tree = ShownTree();
    TTreeNode *alpha = Child(tree->TopNode(0), "Alpha");
    int childrenSeen = -1;
    tree->OnExpanding = [&](QObject *sender, TTreeNode *node, bool &allow) {
        EXPECT_EQ(sender, tree.get());
        childrenSeen = node->Count();
        allow = false;
    };

    alpha->SetExpanded(true);
    EXPECT_EQ(childrenSeen, 1);
    EXPECT_FALSE(alpha->Expanded());
    EXPECT_EQ(Texts(alpha), QStringList{"sub"});

    // The user's click is vetoed the same way.
    tree->setFocus();
    tree->SetSelected(alpha);
    QTest::keyClick(tree.get(), Qt::Key_Right);
    EXPECT_FALSE(alpha->Expanded());
}

TEST_F(FolderTreeTest, GetFolderPathGivesTheSelectedFoldersPath)
{
    const auto tree = ShownTree();
    TTreeNode *root = tree->TopNode(0);
    EXPECT_EQ(tree->GetFolderPath(), QByteArray());  // nothing selected yet

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    EXPECT_EQ(tree->GetFolderPath(), Drives.Root());

    TTreeNode *alpha = Child(root, "Alpha");
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(alpha).center());
    EXPECT_EQ(tree->GetFolderPath(), Drives.Root() + "/Alpha");
}

TEST_F(FolderTreeTest, ANameThatIsNotUtf8KeepsItsBytesInThePath)
{
    const QByteArray raw = Drives.MakeFolders({"caf\xe9/inner"});
    ASSERT_FALSE(raw.isEmpty());
    const auto tree = ShownTree();
    TTreeNode *cafe = Child(tree->TopNode(0), QStringLiteral("caf\uFFFD"));
    ASSERT_NE(cafe, nullptr);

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
    struct Case
    {
        const char *Name;
        bool NeedsUnprivileged;
    };
    // A vanished folder always fails to list. A folder without read
    // permission fails only for an unprivileged user: root reads it anyway.
    for (const Case &c : {Case{"vanished", false}, Case{"locked", true}}) {
        SCOPED_TRACE(c.Name);
        if (c.NeedsUnprivileged && ::geteuid() == 0)
            continue;
        const QByteArray folder = Drives.MakeFolders({QByteArray(c.Name) + "/sub"});
        const auto tree = ShownTree();
        TTreeNode *node = Child(tree->TopNode(0), c.Name);
        ASSERT_TRUE(node->HasChildren());

        if (c.NeedsUnprivileged)
            ::chmod(folder.left(folder.lastIndexOf('/')).constData(), 0);
        else
            Drives.Remove(c.Name);
        node->SetExpanded(true);
        EXPECT_EQ(node->Count(), 0);
        EXPECT_FALSE(node->Expanded());
        EXPECT_TRUE(node->HasChildren());
        if (c.NeedsUnprivileged)
            ::chmod(folder.left(folder.lastIndexOf('/')).constData(), 0755);
    }
    EXPECT_TRUE(Messages.Boxes.empty());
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
    EXPECT_GE(alpha->ImageIndex(), 0);
    EXPECT_NE(alpha->ImageIndex(), alpha->SelectedIndex());
    const QIcon closed = tree->Image(alpha->ImageIndex());
    const QIcon open = tree->Image(alpha->SelectedIndex());

    const auto shown = [&] { return alpha->data(0, Qt::DecorationRole).value<QIcon>().cacheKey(); };
    EXPECT_EQ(shown(), closed.cacheKey());
    tree->SetSelected(alpha);
    EXPECT_EQ(shown(), open.cacheKey());
}

TEST(FolderTreeRegister, PutsTheClassOnThePaletteVelk)
{
    EXPECT_EQ(RecordedRegistrations(FolderTree::Register),
              (std::vector<std::pair<QString, QString>>{{"Velk", "TFolderTree"}}));
}

} // namespace
