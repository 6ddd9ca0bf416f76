// The window commands: display modes, hiding the menus, double clicks,
// resizing, exit and the about box, driven through the real menu actions and
// mouse events.
#include "app/TForm1.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/application/TApplication.h"
#include "platform/datetime/DateTimeRoutines.h"
#include "support/FixedNow.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingSink.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {
class ViewCommandsTest : public MainWindowFixture
{
protected:
    // Waiting until the window is exposed makes the geometry and mouse events below act on a real,
    // laid-out window.
    void SetUp() override
    {
        Form = OpenForm();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    std::unique_ptr<TForm1> Form;
};
} // namespace

TEST_F(ViewCommandsTest, ChoosingAModeChecksItsItemAndSetsOnlyItsField)
{
    struct Row
    {
        // A pointer to member, so each row names an action and the loop looks it up on the live
        // form.
        QAction *TForm1::*Item;
        int TargetMode, RemainderMode;  // expected afterwards
    };
    // The expected values carry over from row to row: triggering target_mode2 gives 2 and 13
    // because 13 was left by the row before it, which shows that each item changes only its own
    // field. The first row expects target mode 0, the fresh form's state, and the repeated last
    // row shows that choosing the checked item again changes nothing.
    const Row rows[] = {
        {&TForm1::mnuView_remainder_mode3, 0, 13}, {&TForm1::mnuView_target_mode2, 2, 13},
        {&TForm1::mnuView_remainder_mode1, 2, 11}, {&TForm1::mnuView_target_mode1, 1, 11},
        {&TForm1::mnuView_remainder_mode2, 1, 12}, {&TForm1::mnuView_target_mode0, 0, 12},
        {&TForm1::mnuView_remainder_mode0, 0, 10}, {&TForm1::mnuView_remainder_mode0, 0, 10},
    };
    for (const Row &row : rows) {
        QAction *item = Form.get()->*row.Item;
        item->trigger();
        EXPECT_EQ(Form->FTargetMode, row.TargetMode) << item->objectName().toStdString();
        EXPECT_EQ(Form->FRemainderMode, row.RemainderMode) << item->objectName().toStdString();
        // The group makes the items exclusive, so only the chosen one is checked.
        EXPECT_EQ(item->actionGroup()->checkedAction(), item) << item->objectName().toStdString();
    }
}

TEST_F(ViewCommandsTest, NewModeShowsAtTheNextTickNotAtOnce)
{
    const TDateTime target = EncodeDate(2024, 6, 15);
    // Two days, 5 h 30 min 10 s before midnight of the target; the days-only text shows "3日", and
    // the seconds mode below shows "11秒" for the 10 s left.
    FixedNow clock(target - (2 + (5 * 3600 + 30 * 60 + 10) / 86400.0));
    Form->FActiveTarget = 1;
    Form->FActiveDate = QStringLiteral("2024/6/15");
    Form->Timer1Timer(Form->Timer1);
    ASSERT_EQ(Form->Panel1->text(), QStringLiteral("3日"));

    Form->mnuView_remainder_mode3->trigger();
    // Triggering only sets the field; the text on Panel1 is rebuilt by Timer1Timer alone.
    EXPECT_EQ(Form->Panel1->text(), QStringLiteral("3日"));
    Form->Timer1Timer(Form->Timer1);
    EXPECT_EQ(Form->Panel1->text(), QStringLiteral("2日 05時間 30分 11秒"));
}

TEST_F(ViewCommandsTest, HideMenuItemHidesTheMenusAndADoubleClickBringsThemBack)
{
    ASSERT_FALSE(MenusHidden(*Form));
    Form->mnuVisible->trigger();
    EXPECT_TRUE(MenusHidden(*Form));
    QTest::mouseDClick(Form->Label1, Qt::LeftButton);
    EXPECT_FALSE(MenusHidden(*Form));
}

TEST_F(ViewCommandsTest, DoubleClicksToggleTheMenusOnlyOnTheWindowLabelsAndPanel)
{
    struct Row
    {
        const char *Name;
        QWidget *Target;
        QPoint Where;
        bool Toggles;
    };
    const Row rows[] = {
        {"Label1", Form->Label1, Form->Label1->rect().center(), true},
        {"Label4", Form->Label4, Form->Label4->rect().center(), true},
        {"Panel1", Form->Panel1, Form->Panel1->rect().center(), true},
        {"empty client area", Form->centralWidget(), QPoint(150, 15), true},
        {"Bevel2", Form->Bevel2, Form->Bevel2->rect().center(), false},
        {"client area over Bevel2", Form->centralWidget(), QPoint(100, 73), false},
        {"SpeedButtonEx3", Form->SpeedButtonEx3, Form->SpeedButtonEx3->rect().center(), false},
    };
    for (const Row &row : rows) {
        const bool before = MenusHidden(*Form);
        QTest::mouseDClick(row.Target, Qt::LeftButton, {}, row.Where);
        // The expectation is based on the state before each click, so the rows can run one after
        // another.
        EXPECT_EQ(MenusHidden(*Form), row.Toggles ? !before : before) << row.Name;
    }
}

TEST_F(ViewCommandsTest, ResizingKeepsTheBevelsAndPanelAsWideAsTheWindow)
{
    // The widths follow the outer width, frame included.
    const int frameWidth = Form->frameGeometry().width() - Form->width();
    for (const int outerWidth : {240, 300, 180, 210}) {
        Form->resize(outerWidth - frameWidth, Form->height());
        ASSERT_EQ(Form->frameGeometry().width(), outerWidth);
        EXPECT_EQ(Form->Bevel1->width(), outerWidth);
        EXPECT_EQ(Form->Bevel2->width(), outerWidth);
        // Only Panel1 stretches, to outer width minus 55 (240 gives 185); Label4 and
        // SpeedButtonEx5 keep fixed places.
        EXPECT_EQ(Form->Panel1->geometry(), QRect(40, 32, outerWidth - 55, 33));
        EXPECT_EQ(Form->Label4->geometry(), QRect(4, 36, 33, 21));
        EXPECT_EQ(Form->SpeedButtonEx5->geometry(), QRect(164, 80, 33, 21));
    }
}

TEST_F(ViewCommandsTest, ExitSavesWhatTheCloseBoxSaves)
{
    // A non-default mode and hidden menus make the saved file differ from a default one, so the
    // comparison below means something.
    Form->mnuView_target_mode2->trigger();
    Form->mnuVisible->trigger();
    Form->mnuFile_exit->trigger();
    EXPECT_FALSE(Form->isVisible());
    const QStringList byExit = IniLines();
    ASSERT_EQ(byExit.size(), 10);

    // A second form with the same changes, closed with the close box, must write exactly the lines
    // that exit wrote.
    QFile::remove(IniPath());
    const auto again = OpenForm();
    again->show();
    again->mnuView_target_mode2->trigger();
    again->mnuVisible->trigger();
    ASSERT_TRUE(again->close());
    EXPECT_EQ(IniLines(), byExit);
}

TEST_F(ViewCommandsTest, AboutBoxShowsVersionAndMakersWithoutIcon)
{
    // The sink records the about box instead of showing it, so its text, caption and icon can be
    // checked.
    RecordingSink boxes(TApplication::MessageBoxSeam());
    Form->mnuHelp_about->trigger();
    ASSERT_EQ(boxes.Recorded.size(), 1u);
    const QStringList lines = boxes.Recorded[0].Text.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Tallyra Ver 1.00"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("2026")));
    EXPECT_EQ(boxes.Recorded[0].Caption, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(boxes.Recorded[0].BoxIcon, MessageBoxRequest::Icon::None);
}
