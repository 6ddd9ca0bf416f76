/*
 * Tests TDriveComboEx against scripted drives. The first fixture makes three temporary drives, C,
 * D and E, sets the current directory inside D, and counts OnChange and OnClick. A colour theme
 * draws drive icons as solid squares, so painting is checked pixel by pixel. The tests cover
 * selection at window creation, SetDrive and picking with a linked TDirectoryListBox, unlinking a
 * destroyed list, state shared with the TDriveComboBox base, item height from the font, and item
 * layout. A second fixture feeds a ScriptedMountTable to check letters after a new mount and how
 * often the table is read.
 */
#include "controls/TDriveComboEx.h"
#include "platform/shell/ShellSound.h"

#include "support/ColourIconTheme.h"
#include "support/ScriptedMountTable.h"
#include "support/TemporaryDrives.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The drive icons as solid squares: a disk red, a network share blue.
const auto *const theme = ::testing::AddGlobalTestEnvironment(new ColourIconTheme(
    {{QStringLiteral("drive-harddisk"), Qt::red}, {QStringLiteral("folder-remote"), Qt::blue}}));

// Three drives C, D, E; the process works inside D.
class DriveComboTest : public ::testing::Test
{
protected:
    DriveComboTest() : Drives(3), FPreviousDirectory(QDir::currentPath())
    {
        // MakeFolders with index 1 creates "work" on D. Making it current is what makes D the
        // current drive.
        QDir::setCurrent(QFile::decodeName(Drives.MakeFolders({"work"}, 1)));
    }
    // The destructor body runs before the members are destroyed, so the process leaves the drive
    // folders before Drives goes away.
    ~DriveComboTest() override { QDir::setCurrent(FPreviousDirectory); }

    // Created in code and shown, counting its events.
    std::unique_ptr<TDriveComboEx> ShownCombo()
    {
        auto combo = std::make_unique<TDriveComboEx>();
        // The handlers are set before show(), so the selection the base makes during window
        // creation is counted.
        combo->OnChange = [this](QObject *) { ++Changes; };
        combo->OnClick = [this](QObject *) { ++Clicks; };
        combo->show();
        return combo;
    }

    TemporaryDrives Drives;
    int Changes = 0;
    int Clicks = 0;

private:
    QString FPreviousDirectory;
};

TEST_F(DriveComboTest, WindowCreationListsEveryDriveInOrderAndSelectsTheCurrentOne)
{
    const auto combo = ShownCombo();

    ASSERT_EQ(combo->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(combo->ItemLetter(i), 'C' + i);
        EXPECT_EQ(combo->ItemText(i), QFile::decodeName(Drives.Root(i)) + " (" + QChar('C' + i) + ":)");
    }
    EXPECT_EQ(combo->DriveLetter(), 'D');
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(Changes, 1);  // the base's own selection during creation
    EXPECT_EQ(Clicks, 0);
}

TEST_F(DriveComboTest, ADirectoryOutsideEveryDriveGivesNoLetterAndNoSelection)
{
    QTemporaryDir elsewhere;
    Drives.Table.erase(Drives.Table.begin());  // no drive is the whole file system
    QDir::setCurrent(elsewhere.path());
    TDirectoryListBox list;
    // The list starts on C, so the later check shows that linking with no selection pushed drive 0
    // into it.
    list.SetDrive('C');

    TDriveComboEx combo;
    EXPECT_EQ(combo.DriveLetter(), 0);
    combo.SetDirList(&list);
    combo.show();
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(list.Drive(), 0);
}

TEST_F(DriveComboTest, SetDriveSelectsStoresAndAlwaysDrivesTheLinkedList)
{
    struct Case
    {
        const char *Name;
        char Letter;
        char ExpectedLetter;
        int ExpectedIndex;
    };
    // Starting from D selected, the list box showing C.
    const Case cases[] = {
        {"lower case", 'e', 'E', 2},
        {"the same letter", 'D', 'D', 1},
        {"zero", 0, 0, -1},
        {"a letter with no item", 'Q', 'Q', 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto combo = ShownCombo();
        TDirectoryListBox list;
        combo->SetDirList(&list);
        // The list is set after linking, so each case checks that SetDrive itself drove the list,
        // even for D, which the combo already had.
        list.SetDrive('C');

        combo->SetDrive(c.Letter);
        EXPECT_EQ(combo->DriveLetter(), c.ExpectedLetter);
        EXPECT_EQ(combo->ItemIndex(), c.ExpectedIndex);
        EXPECT_EQ(list.Drive(), c.ExpectedLetter);
        EXPECT_EQ(Changes, 1);  // only creation's; SetDrive raises nothing
        // Each iteration builds a new combo, which adds its own creation change.
        Changes = 0;
    }
}

TEST_F(DriveComboTest, PickingAnItemMakesItCurrentAndRaisesOnChangeButNotOnClick)
{
    const auto combo = ShownCombo();
    TDirectoryListBox list;
    combo->SetDirList(&list);
    // Drops the change counted at creation, so only picking is measured.
    Changes = 0;

    combo->setFocus();
    // Down moves from D at index 1 to E at index 2.
    QTest::keyClick(combo.get(), Qt::Key_Down);
    EXPECT_EQ(combo->DriveLetter(), 'E');
    EXPECT_EQ(list.Drive(), 'E');
    EXPECT_EQ(Changes, 1);

    combo->showPopup();
    QAbstractItemView *view = combo->view();
    const QModelIndex first = view->model()->index(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    EXPECT_EQ(combo->DriveLetter(), 'C');
    EXPECT_EQ(list.Drive(), 'C');
    EXPECT_EQ(Changes, 2);
    // Picking, by key or by mouse, raises OnChange only.
    EXPECT_EQ(Clicks, 0);
}

TEST_F(DriveComboTest, ADestroyedListBoxIsUnlinkedAndPickingStillWorks)
{
    const auto combo = ShownCombo();
    {
        TDirectoryListBox list;
        // Linked the way a form or a script does, through the property.
        combo->setProperty("DirList", QVariant::fromValue(&list));
        EXPECT_EQ(combo->DirList(), &list);
    }
    // Once the list is destroyed, both the accessor and the property read null.
    EXPECT_EQ(combo->DirList(), nullptr);
    EXPECT_EQ(combo->property("DirList").value<TDirectoryListBox *>(), nullptr);
    combo->setFocus();
    // Up picks C with no list linked.
    QTest::keyClick(combo.get(), Qt::Key_Up);
    EXPECT_EQ(combo->DriveLetter(), 'C');
}

TEST_F(DriveComboTest, OneDriveStateWhicheverClassItIsSetThrough)
{
    const auto combo = ShownCombo();
    TDirectoryListBox list;
    combo->SetDirList(&list);
    TDriveComboBox *base = combo.get();

    base->SetDrive('e');
    EXPECT_EQ(combo->DriveLetter(), 'E');
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(list.Directory(), Drives.Root(2));
    // Both classes read one stored drive: the base reports it lower case and TDriveComboEx upper
    // case.
    EXPECT_EQ(base->Drive(), 'e');

    combo->SetDrive('C');
    EXPECT_EQ(base->Drive(), 'c');
    EXPECT_EQ(list.Drive(), 'C');
}

TEST_F(DriveComboTest, ItemHeightFollowsTheFontsHeightAndIsAtLeastSixteen)
{
    // The item height is the font height without its sign, but at least 16. So -12 gives 16, while
    // -20 and 20 both give 20.
    const std::pair<int, int> cases[] = {{-12, 16}, {-20, 20}, {20, 20}, {-16, 16}};
    for (const auto &[fontHeight, itemHeight] : cases) {
        SCOPED_TRACE(fontHeight);
        TDriveComboEx combo;
        combo.SetFontHeight(fontHeight);
        // Here the height is recomputed by an explicit call. The font changes below rely on the
        // combo reacting to font changes itself.
        combo.ChangeItemHeight();
        EXPECT_EQ(combo.ItemHeight(), itemHeight);
    }

    // The constructor takes the font it inherits.
    QWidget form;
    QFont large = form.font();
    large.setPixelSize(20);
    form.setFont(large);
    TDriveComboEx combo(&form);
    EXPECT_EQ(combo.ItemHeight(), 20);

    // A font set afterwards, on the control or its form, as a form loader does.
    QFont larger = combo.font();
    larger.setPixelSize(24);
    combo.setFont(larger);
    EXPECT_EQ(combo.ItemHeight(), 24);
    // A default QFont drops the control's own font, so the form's font propagates to it again.
    combo.setFont(QFont());
    large.setPixelSize(30);
    form.setFont(large);
    EXPECT_EQ(combo.ItemHeight(), 30);
}

// Where the icon (any pure red or blue) and the dark text landed on a white image.
struct Drawn
{
    QRect Icon;
    QColor Colour;
    int TextLeft = -1;
};
Drawn Draw(TDriveComboEx &combo, int itemHeight, const QRect &rect, int index = 0)
{
    combo.SetItemHeight(itemHeight);
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // A white base and black text let lightness tell text from background.
    QPalette colours = combo.palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    combo.setPalette(colours);
    {
        QPainter painter(&image);
        // The painter is closed at the end of this scope, before the pixels are scanned.
        combo.PaintItem(painter, index, rect, TDriveComboBox::odNone);
    }
    Drawn drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == Qt::red || pixel == Qt::blue) {
                // Uniting 1x1 rectangles grows the box to cover every icon pixel.
                drawn.Icon |= QRect(x, y, 1, 1);
                drawn.Colour = pixel;
            }
            else if (pixel.lightness() < 128 && (drawn.TextLeft < 0 || x < drawn.TextLeft))
                drawn.TextLeft = x;
        }
    }
    return drawn;
}

TEST_F(DriveComboTest, DrawItemPutsTheIconAtSixAndTheTextAtTwentySix)
{
    const auto combo = ShownCombo();
    struct Case
    {
        int ItemHeight;
        QRect Rect;
        int IconTop;
    };
    // The icon top is rect.top() + (ItemHeight - 16) / 2. So 10 + 0 = 10, 10 + 2 = 12, and 30 + 2
    // = 32.
    const Case cases[] = {
        {16, QRect(0, 10, 200, 16), 10},
        {20, QRect(0, 10, 200, 20), 12},
        {15, QRect(0, 10, 200, 15), 10},   // (15 - 16) / 2 truncates to 0
        {20, QRect(40, 30, 150, 20), 32},  // x does not follow the rectangle
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ItemHeight);
        const Drawn drawn = Draw(*combo, c.ItemHeight, c.Rect);
        EXPECT_EQ(drawn.Icon, QRect(6, c.IconTop, 16, 16));
        // The first dark glyph pixel can sit a few pixels right of where the text starts, so a
        // range is checked.
        EXPECT_GE(drawn.TextLeft, 26);
        EXPECT_LE(drawn.TextLeft, 30);
    }
}

TEST_F(DriveComboTest, ADriveWithoutAnIconBeepsAndDrawsOnlyTheText)
{
    const auto combo = ShownCombo();
    int beeps = 0;
    // The replacement counts beeps for this scope only.
    const ScopedReplacement beep(DefaultSoundSeam(), [&] { ++beeps; });
    Drives.Table.erase(Drives.Table.begin());  // C went away after the list was built

    // Item 0 is C, whose drive no longer exists. Its text is still drawn at the usual place.
    const Drawn drawn = Draw(*combo, 16, QRect(0, 0, 200, 16));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(drawn.Icon.isNull());
    EXPECT_GE(drawn.TextLeft, 26);
}

// The machine's own mounts, as the mount table gives them.
class MountedDriveComboTest : public ::testing::Test
{
protected:
    const QByteArray Root = ScriptedMountTable::RootLine();
    const QByteArray Disk = ScriptedMountTable::Line("/home/user/disk", "ext4", "/dev/sdb1");
    const QByteArray DiskE = ScriptedMountTable::Line("/mnt/disk-e", "ext4", "/dev/sdc1");
    const QByteArray Share = ScriptedMountTable::Line("/mnt/share", "nfs4", "server:/export");
    ScriptedMountTable Table;
};

TEST_F(MountedDriveComboTest, APickedLetterNamesTheSameDriveAfterANewMount)
{
    // Letters follow mount order: C is the root, D is the disk, E is disk-e. The label set for
    // sdc1 becomes E's item text.
    Table.SetMounts(Root + Disk + DiskE);
    Table.SetLabel("/dev/sdc1", QStringLiteral("Disk-E"));
    TDriveComboEx combo;
    TDirectoryListBox list;
    combo.SetDirList(&list);
    combo.show();
    ASSERT_EQ(combo.ItemText(2), QStringLiteral("Disk-E (E:)"));

    // Sorts before E's mount point; the list keeps the items it has.
    Table.SetMounts(Root + Disk + ScriptedMountTable::Line("/mnt/disk-a", "vfat", "/dev/sdd1") + DiskE);
    combo.SetDrive('D');
    combo.setFocus();
    // From D, Down picks E, and the list receives disk-e's mount point although a new mount now
    // sorts before it.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.DriveLetter(), 'E');
    EXPECT_EQ(list.Directory(), "/mnt/disk-e");
}

TEST_F(MountedDriveComboTest, ListingAndDrawingTouchNeitherTheTableNorTheDrives)
{
    // None of these mount points exists here: a drive is named and drawn
    // from the mount table alone, as a hung share must be.
    Table.SetMounts(Root + Disk + Share);
    int beeps = 0;
    const ScopedReplacement beep(DefaultSoundSeam(), [&] { ++beeps; });
    TDriveComboEx combo;
    combo.show();
    ASSERT_EQ(combo.count(), 3);
    // The share has no label, so its mount point names it.
    EXPECT_EQ(combo.ItemText(2), QStringLiteral("/mnt/share (E:)"));
    // Item 1, the ext4 disk, gets the red disk icon, and item 2, the nfs4 share, gets the blue
    // remote icon.
    EXPECT_EQ(Draw(combo, 16, QRect(0, 0, 200, 16), 1).Colour, QColor(Qt::red));
    EXPECT_EQ(Draw(combo, 16, QRect(0, 0, 200, 16), 2).Colour, QColor(Qt::blue));
    combo.showPopup();
    combo.grab();
    combo.view()->grab();
    // No beep means every item drawn in the popup and grabs found an icon.
    EXPECT_EQ(beeps, 0);
    // Creating, showing, drawing and popping up the list read the table just once.
    EXPECT_EQ(Table.Reads(), 1);
}

} // namespace
