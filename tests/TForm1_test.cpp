// The main window: its composition, the restoring of Vespera.ini at start-up
// and the saving of it when the window closes.
#include "app/TForm1.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/application/TApplication.h"
#include "platform/widgets/Tag.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingSink.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {
using TForm1Test = MainWindowFixture;

// Lists the five buttons in slot order 1 to 5. DownButtons keeps this order, which its callers
// rely on when they compare against exact vectors.
std::vector<TSpeedButtonEx *> Buttons(const TForm1 &form)
{
    return {form.SpeedButtonEx1, form.SpeedButtonEx2, form.SpeedButtonEx3, form.SpeedButtonEx4,
            form.SpeedButtonEx5};
}

// The numbers of the buttons that are down.
std::vector<int> DownButtons(const TForm1 &form)
{
    std::vector<int> down;
    // Tag(button) is taken as the slot number. So {4} means the button tagged 4 is the only one
    // down, and an empty result means every button is up.
    for (TSpeedButtonEx *button : Buttons(form))
        if (button->Down())
            down.push_back(Tag(button));
    return down;
}
} // namespace

// Checks the main window's fixed setup: title, a minimize button but no maximize button, the
// global Form1 set to this window, and then the geometry, text and font of the named widgets.
TEST_F(TForm1Test, ComponentsCarryTheirNamesPlacesAndFonts)
{
    const auto form = OpenForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tallyra"));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Form1 is a global pointer that the window itself must set. HintEventIsDetachedWithTheWindow
    // checks that it goes back to null once the window is destroyed.
    EXPECT_EQ(Form1, form.get());

    // Each pair is an objectName and its expected geometry in central-widget coordinates. The
    // sampled buttons are 40 pixels apart: button 1 at x=4, button 3 at x=84 and button 5 at
    // x=164, each 33×21.
    const std::pair<const char *, QRect> places[] = {
        {"Label4", {4, 36, 33, 21}},         {"Bevel1", {0, 0, 345, 2}},          {"Bevel2", {0, 72, 345, 2}},
        {"SpeedButtonEx1", {4, 80, 33, 21}}, {"SpeedButtonEx3", {84, 80, 33, 21}}, {"SpeedButtonEx5", {164, 80, 33, 21}},
        {"Panel1", {40, 32, 155, 33}},
    };
    for (const auto &[name, place] : places) {
        // findChild searches by objectName through all descendants. The ASSERT stops at a missing
        // or renamed widget before its geometry is read, and the streamed name tells which row
        // failed.
        const auto *widget = form->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->geometry(), place) << name;
        // The parent check makes sure the rects above are in the central widget's coordinates, not
        // in the frame's.
        EXPECT_EQ(widget->parentWidget(), form->centralWidget()) << name;
    }
    EXPECT_EQ(form->Label1->pos(), QPoint(4, 8));
    EXPECT_EQ(form->Label1->text(), QStringLiteral("    "));
    EXPECT_EQ(form->Label4->text(), QStringLiteral("あと"));
    EXPECT_EQ(form->Panel1->text(), QString());
    EXPECT_EQ(form->Panel1->alignment(), Qt::AlignCenter);

    // The window font is what children inherit unless they set their own. Label1, Label4 and
    // Panel1 override the pixel size (19, 19 and 24), and Label1 also overrides the family.
    EXPECT_EQ(form->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form->font().pixelSize(), 12);
    EXPECT_EQ(form->Label1->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(form->Label1->font().pixelSize(), 19);
    EXPECT_EQ(form->Label4->font().pixelSize(), 19);
    EXPECT_EQ(form->Panel1->font().pixelSize(), 24);
    EXPECT_TRUE(form->Panel1->font().bold());

    // Right after opening, each button's caption and hint are its tag as decimal text; for
    // example, the button tagged 3 shows "3". All five share GroupIndex 1, so they act as one
    // group, and they share PopupMenu1.
    for (TSpeedButtonEx *button : Buttons(*form)) {
        const QString number = QString::number(Tag(button));
        EXPECT_EQ(button->Caption(), number);
        EXPECT_EQ(button->Hint(), number);
        EXPECT_EQ(button->GroupIndex(), 1);
        EXPECT_TRUE(button->ShowHint());
        EXPECT_EQ(button->PopupMenu(), form->PopupMenu1);
    }
    EXPECT_EQ(form->Timer1->interval(), 100);
}

// Checks each named action's caption and Tag. For radio items it also checks membership in an
// exclusive QActionGroup with the given objectName.
TEST_F(TForm1Test, MenusCarryTheirCaptionsTagsAndRadioGroups)
{
    const auto form = OpenForm();
    struct Item
    {
        const char *Name;
        const char *Caption;
        int Tag;
        const char *Group;  // objectName of the radio group, or nullptr
    };
    // Target-mode items carry tags 0 to 2, and remainder-mode items carry 10 to 13. These are the
    // values FTargetMode and FRemainderMode hold; for example, mnuView_remainder_mode2 has tag 12,
    // and a remainder mode of 12 selects it.
    const Item items[] = {
        {"mnuFile_exit", "終了(&X)", 0, nullptr},
        {"mnuSetTarget_1", "ボタン１", 1, nullptr},
        {"mnuSetTarget_5", "ボタン５", 5, nullptr},
        {"mnuView_target_mode0", "コメント", 0, "mnuView_target_group"},
        {"mnuView_target_mode1", "年/月/日", 1, "mnuView_target_group"},
        {"mnuView_target_mode2", "年/月/日 時:分:秒", 2, "mnuView_target_group"},
        {"mnuView_remainder_mode0", "日", 10, "mnuView_remainder_group"},
        {"mnuView_remainder_mode1", "日時", 11, "mnuView_remainder_group"},
        {"mnuView_remainder_mode2", "日時分", 12, "mnuView_remainder_group"},
        {"mnuView_remainder_mode3", "日時分秒", 13, "mnuView_remainder_group"},
        {"mnuVisible", "ﾒﾆｭｰの非表示", 0, nullptr},
        {"mnuHelp_about", "ﾊﾞｰｼﾞｮﾝ情報(&A)", 0, nullptr},
        {"pmnuSet", "登録・変更", 0, nullptr},
        {"pmnuClear", "クリア", 0, nullptr},
    };
    for (const Item &item : items) {
        const auto *action = form->findChild<QAction *>(QLatin1String(item.Name));
        ASSERT_NE(action, nullptr) << item.Name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.Caption)) << item.Name;
        EXPECT_EQ(Tag(action), item.Tag) << item.Name;
        if (item.Group) {
            ASSERT_NE(action->actionGroup(), nullptr) << item.Name;
            EXPECT_EQ(action->actionGroup()->objectName(), QLatin1String(item.Group));
            // Exclusivity allows only one checked item per group.
            // ModesOutsideTheirRangesFallBackToTheDefaults relies on this when it compares
            // checkedAction.
            EXPECT_TRUE(action->actionGroup()->isExclusive());
        }
    }

    const std::pair<QMenu *, const char *> menus[] = {
        {form->mnuFile, "ﾌｧｲﾙ(&F)"},     {form->mnuSetting, "設定(&S)"},   {form->mnuSetTarget, "日時の登録・変更(&S)"},
        {form->mnuView, "表示形式(&V)"}, {form->mnuView_target, "指定日"}, {form->mnuView_remainder, "残日数"},
        {form->mnuHelp, "ﾍﾙﾌﾟ(&H)"},
    };
    for (const auto &[menu, caption] : menus)
        EXPECT_EQ(menu->title(), QString::fromUtf8(caption)) << menu->objectName().toStdString();
    // Only the three top-level menus sit directly on the menu bar. mnuSetTarget, mnuView and
    // mnuView's two submenus are not bar items.
    EXPECT_EQ(form->menuBar()->actions(),
              (QList<QAction *>{form->mnuFile->menuAction(), form->mnuSetting->menuAction(),
                                form->mnuHelp->menuAction()}));
    EXPECT_EQ(form->mnuSetting->actions().last(), form->mnuVisible);
    EXPECT_TRUE(form->mnuSetting_separater->isSeparator());
    // The popup's order is fixed: set, then a separator, then clear.
    EXPECT_EQ(form->PopupMenu1->actions(), (QList<QAction *>{form->pmnuSet, form->pmnuSeparate, form->pmnuClear}));
}

// With no Vespera.ini the frame starts at (200,150) with size 210×150. It is checked again after
// the window is exposed, so showing must not move or resize it.
TEST_F(TForm1Test, StartWithoutFileUsesTheDefaults)
{
    const auto form = OpenForm();
    EXPECT_EQ(form->frameGeometry(), QRect(200, 150, 210, 150));
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->frameGeometry(), QRect(200, 150, 210, 150));

    EXPECT_FALSE(MenusHidden(*form));
    EXPECT_TRUE(form->mnuView_target_mode0->isChecked());
    EXPECT_TRUE(form->mnuView_remainder_mode0->isChecked());
    EXPECT_EQ(form->FTargetMode, 0);
    EXPECT_EQ(form->FRemainderMode, 10);
    EXPECT_EQ(form->FActiveTarget, 0);
    // With no active target no button is down, and AllowAllUp is true on all of them.
    // ActiveTargetNeedsASectionOfSlotOneToFive shows it turns false once a slot is active.
    EXPECT_TRUE(DownButtons(*form).empty());
    for (TSpeedButtonEx *button : Buttons(*form))
        EXPECT_TRUE(button->AllowAllUp());
    // Every entry of FSlotComments falls back to the placeholder 未設定 when its Target section is
    // absent.
    for (const QString &comment : form->FSlotComments)
        EXPECT_EQ(comment, QStringLiteral("未設定"));
}

// Stored MenuHide values: 0 shows the menus, while 1 and another nonzero number such as 2 hide
// them. Text that is not a number, such as "yes", gives the default, which is shown.
TEST_F(TForm1Test, MenuHideValueHidesOrShowsTheMenus)
{
    struct Row
    {
        const char *Name;
        const char *Value;  // stored MenuHide
        bool Hidden;
    };
    const Row rows[] = {
        {"one hides", "1", true},
        {"zero shows", "0", false},
        {"any other number hides", "2", true},
        {"a word is the default: shown", "yes", false},
    };
    for (const Row &row : rows) {
        // SCOPED_TRACE tags every failure with the row's name. Each row writes its own MenuHide
        // value and opens its own window.
        SCOPED_TRACE(row.Name);
        WriteIni(QByteArray("[Window]\nMenuHide=") + row.Value + "\n");
        const auto form = OpenForm();
        EXPECT_EQ(MenusHidden(*form), row.Hidden);
    }
}

// A slot becomes active only if ActiveTarget is between 1 and 5 and its section holds a key.
// Otherwise FActiveTarget stays 0, and the active comment and date stay empty.
TEST_F(TForm1Test, ActiveTargetNeedsASectionOfSlotOneToFive)
{
    struct Row
    {
        const char *Name;
        QByteArray File;
        int Active;
        const char *Comment;
        const char *Date;
    };
    // Row two shows that a Date missing from the section reads as 1999/12/31 23:59:59. Row three
    // shows that an empty section is not enough. Rows four and five show that 7 and -1 are refused
    // even with a matching section. Row one shows that a missing ActiveTarget key still yields
    // slot 1 when Target1 holds keys.
    const Row rows[] = {
        {"no key, slot 1 registered", "[Target1]\nComment=誕生日\nDate=2000/4/1 0:0:0\n", 1, "誕生日",
         "2000/4/1 0:0:0"},
        {"slot 4 registered", "[Common]\nActiveTarget=4\n[Target4]\nComment=試験\n", 4, "試験",
         "1999/12/31 23:59:59"},
        {"slot 3 not registered", "[Common]\nActiveTarget=3\n[Target3]\n", 0, "", ""},
        {"slot 7 has a section", "[Common]\nActiveTarget=7\n[Target7]\nComment=x\nDate=2000/1/1\n", 0, "", ""},
        {"slot -1 has a section", "[Common]\nActiveTarget=-1\n[Target-1]\nComment=x\n", 0, "", ""},
    };
    for (const Row &row : rows) {
        WriteIni(row.File);
        const auto form = OpenForm();
        EXPECT_EQ(form->FActiveTarget, row.Active) << row.Name;
        EXPECT_EQ(form->FActiveComment, QString::fromUtf8(row.Comment)) << row.Name;
        EXPECT_EQ(form->FActiveDate, QString::fromUtf8(row.Date)) << row.Name;
        // Exactly the active slot's button is down, and none is down for 0. AllowAllUp is false
        // while a slot is active and true otherwise.
        EXPECT_EQ(DownButtons(*form), row.Active ? std::vector<int>{row.Active} : std::vector<int>{}) << row.Name;
        for (TSpeedButtonEx *button : Buttons(*form))
            EXPECT_EQ(button->AllowAllUp(), row.Active == 0) << row.Name;
    }
}

TEST_F(TForm1Test, SlotCommentsComeFromTheSections)
{
    WriteIni("[Target2]\nComment=\nDate=2000/1/1\n[Target3]\nDate=2000/1/1\n[Target4]\n[Target5]\nComment=試験\n");
    const auto form = OpenForm();
    EXPECT_EQ(form->FSlotComments,
              (std::array<QString, 5>{QStringLiteral("未設定"), QString(), QStringLiteral("???"),
                                      QStringLiteral("未設定"), QStringLiteral("試験")}));
}

// Target mode keeps only 0 to 2 and remainder mode only 10 to 13. Anything outside falls back to 0
// and 10; for example, -1 and 9 become 0 and 10, while the ends 2 and 13 are kept.
TEST_F(TForm1Test, ModesOutsideTheirRangesFallBackToTheDefaults)
{
    struct Row
    {
        const char *Name;
        int TargetMode, RemainderMode;  // stored
        int ExpectedTarget, ExpectedRemainder;
    };
    const Row rows[] = {
        {"both above their ranges", 5, 14, 0, 10},
        {"both below their ranges", -1, 9, 0, 10},
        {"the last of each range", 2, 13, 2, 13},
        {"inside both ranges", 1, 11, 1, 11},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        WriteIni(QStringLiteral("[Common]\nTargetMode=%1\nRemainderMode=%2\n")
                     .arg(row.TargetMode)
                     .arg(row.RemainderMode)
                     .toUtf8());
        const auto form = OpenForm();
        EXPECT_EQ(form->FTargetMode, row.ExpectedTarget);
        EXPECT_EQ(form->FRemainderMode, row.ExpectedRemainder);
        // Item names follow the mode. Target mode N maps to mnuView_target_modeN, and remainder
        // mode M maps to mnuView_remainder_mode(M-10); for example, 13 maps to
        // mnuView_remainder_mode3.
        const auto *targetItem = form->findChild<QAction *>(QStringLiteral("mnuView_target_mode%1").arg(row.ExpectedTarget));
        const auto *remainderItem =
            form->findChild<QAction *>(QStringLiteral("mnuView_remainder_mode%1").arg(row.ExpectedRemainder - 10));
        EXPECT_TRUE(targetItem->isChecked());
        EXPECT_TRUE(remainderItem->isChecked());
        // checkedAction confirms that the exclusive group agrees with the item's own checked flag.
        EXPECT_EQ(targetItem->actionGroup()->checkedAction(), targetItem);
        EXPECT_EQ(remainderItem->actionGroup()->checkedAction(), remainderItem);
    }
}

// On close the file keeps the existing Target3 section first. Then come [Window] with Top, Left,
// Height, Width and MenuHide, and [Common] with ActiveTarget, TargetMode and RemainderMode: eight
// keys.
TEST_F(TForm1Test, ClosingWritesTheEightKeysInOrderAndTheyReadBack)
{
    WriteIni("[Target3]\nComment=試験\nDate=2000/1/2 9:0:0\n"
             "[Window]\nTop=40\nLeft=30\nHeight=170\nWidth=260\nMenuHide=1\n"
             "[Common]\nActiveTarget=3\nTargetMode=1\nRemainderMode=12\n");
    {
        // The inner scope destroys this window before the file is checked and a second window is
        // opened.
        const auto form = OpenForm();
        form->show();
        // Changing the field directly shows that close writes the field's current value, 13, not
        // the 12 that was read at start-up.
        form->FRemainderMode = 13;  // as a command would have set it
        EXPECT_TRUE(form->close());
    }
    EXPECT_EQ(IniLines(), (QStringList{"[Target3]", "Comment=試験", "Date=2000/1/2 9:0:0", "[Window]", "Top=40",
                                       "Left=30", "Height=170", "Width=260", "MenuHide=1", "[Common]",
                                       "ActiveTarget=3", "TargetMode=1", "RemainderMode=13"}));

    const auto reopened = OpenForm();
    // Left and Top give the frame's x and y, and Width and Height give its size. So Left=30,
    // Top=40, Width=260, Height=170 restore QRect(30,40,260,170).
    EXPECT_EQ(reopened->frameGeometry(), QRect(30, 40, 260, 170));
    EXPECT_TRUE(reopened->mnuVisible->isChecked());
    EXPECT_EQ(reopened->FActiveTarget, 3);
    EXPECT_EQ(reopened->FTargetMode, 1);
    EXPECT_EQ(reopened->FRemainderMode, 13);
}

// Five runs, each starting from the previous run's file. The defaults written first read back and
// are written again unchanged: Top=150, Left=200, Height=150 and Width=210 match the default frame
// QRect(200,150,210,150). No Target section appears because none exists.
TEST_F(TForm1Test, FirstCloseWritesTheDefaultsAndRepeatedRunsDoNotDrift)
{
    for (int run = 0; run < 5; ++run) {
        const auto form = OpenForm();
        form->show();
        // The wait makes sure close saves the geometry as it stands after the window is actually
        // shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(form->close());
        EXPECT_EQ(IniLines(), (QStringList{"[Window]", "Top=150", "Left=200", "Height=150", "Width=210", "MenuHide=0",
                                           "[Common]", "ActiveTarget=0", "TargetMode=0", "RemainderMode=10"}))
            << "run " << run;
    }
}

// With a read-only file, close returns false and the window stays visible. One error box shows the
// path, and the file keeps its old two lines. After write permission is restored, close succeeds
// with no new box and writes 10 lines: two section headers plus eight keys.
TEST_F(TForm1Test, FailedWriteShowsTheErrorKeepsTheWindowAndTheNextCloseRetries)
{
    WriteIni("[Window]\nTop=10\n");
    MakeIniReadOnly();
    // RecordingSink records each message box request made through TApplication's seam. The test
    // checks them in Recorded.
    RecordingSink boxes(TApplication::MessageBoxSeam());
    const auto form = OpenForm();
    form->show();

    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(boxes.Recorded.size(), 1u);
    EXPECT_EQ(boxes.Recorded[0].Text, IniPath() + QStringLiteral(" に書き込めません."));
    EXPECT_EQ(boxes.Recorded[0].Caption, QStringLiteral("Vespera"));
    EXPECT_EQ(boxes.Recorded[0].BoxIcon, MessageBoxRequest::Icon::Error);
    EXPECT_EQ(IniLines(), (QStringList{"[Window]", "Top=10"}));

    QFile::setPermissions(IniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(boxes.Recorded.size(), 1u);
    EXPECT_EQ(IniLines().size(), 10);
}

// When the settings directory path names a plain file, the ini path becomes that path plus
// /Vespera.ini. Writing there fails, so close is refused with the same error box as for a
// read-only file.
TEST_F(TForm1Test, SettingsDirectoryThatIsAFileFailsTheClose)
{
    const QString notADirectory = FDir.filePath(QStringLiteral("plain-file"));
    {
        QFile file(notADirectory);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    RecordingSink boxes(TApplication::MessageBoxSeam());
    // The window is built directly with no parent and the file's path as its settings directory,
    // instead of through the fixture.
    TForm1 form(nullptr, notADirectory);
    form.Timer1->stop();
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(boxes.Recorded.size(), 1u);
    EXPECT_EQ(boxes.Recorded[0].Text, notADirectory + QStringLiteral("/Vespera.ini に書き込めません."));
}

// While the window exists, Application()->OnHint is set, and after SetHint("x") SpeedButtonEx1's
// hint reads 未設定. Once the window is destroyed, OnHint is empty and Form1 is null, so the later
// SetHint call finds no handler.
TEST_F(TForm1Test, HintEventIsDetachedWithTheWindow)
{
    {
        const auto form = OpenForm();
        EXPECT_TRUE(static_cast<bool>(Application()->OnHint));
        Application()->SetHint(QStringLiteral("x"));
        EXPECT_EQ(form->SpeedButtonEx1->Hint(), QStringLiteral("未設定"));
    }
    EXPECT_FALSE(static_cast<bool>(Application()->OnHint));
    EXPECT_EQ(Form1, nullptr);
    Application()->SetHint(QStringLiteral("y"));  // must not reach the destroyed window
}
