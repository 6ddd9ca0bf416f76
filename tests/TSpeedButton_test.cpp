/*
 * Tests the grouping rules of TSpeedButton and TSpeedButtonEx on real, shown widgets. Buttons with
 * the same group index under the same parent act as one group: putting one down puts the others
 * up, and the group shares one AllowAllUp flag. The fixture builds three such buttons with a
 * QSignalSpy on each Click signal. Tests drive them by mouse events or direct SetDown calls and
 * then compare Down states and click counts. Later tests cover the right-click popup menu and the
 * tooltip built from the hint.
 */
#include "controls/TSpeedButtonEx.h"
#include "platform/text/DisplayText.h"

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Three buttons of group 1 on one form, as the clock's target buttons are.
class SpeedButtonGroup : public ::testing::Test
{
protected:
    // Table tests call Build again for each case. Assigning the new form destroys the old one
    // together with its child buttons.
    void SetUp() override { Build(); }

    // A fresh form with three up buttons that allow all up.
    void Build()
    {
        Form = std::make_unique<QWidget>();
        Form->resize(200, 60);
        for (int i = 0; i < 3; ++i) {
            // The form owns each button, so Buttons holds plain pointers that Build overwrites.
            auto *button = new TSpeedButtonEx(Form.get());
            // Gives each button its own area so that mouse clicks at its centre land on it.
            button->setGeometry(4 + 40 * i, 20, 33, 21);
            button->SetCaption(QString::number(i + 1));
            button->SetGroupIndex(1);
            button->SetAllowAllUp(true);
            Buttons[i] = button;
            // Held in unique_ptrs because a QSignalSpy cannot be reassigned; Build makes new ones
            // for the new buttons.
            Clicks[i] = std::make_unique<QSignalSpy>(button, &TSpeedButton::Click);
        }
        Form->show();
        // Mouse events sent by QTest need the window exposed before they reach the buttons.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    std::array<bool, 3> Downs() const
    {
        return {Buttons[0]->Down(), Buttons[1]->Down(), Buttons[2]->Down()};
    }
    std::array<int, 3> ClickCounts() const
    {
        return {int(Clicks[0]->count()), int(Clicks[1]->count()), int(Clicks[2]->count())};
    }

    std::unique_ptr<QWidget> Form;
    std::array<TSpeedButtonEx *, 3> Buttons{};
    std::array<std::unique_ptr<QSignalSpy>, 3> Clicks;
};

TEST_F(SpeedButtonGroup, LeftClickTogglesUnderTheGroupRulesAndAlwaysClicks)
{
    struct Case
    {
        const char *Name;
        bool AllowAllUp;
        int DownBefore;   // -1: none
        int Clicked;
        std::array<bool, 3> DownsAfter;
    };
    // AllowAllUp is set through button 0 but checked on button 2, since the flag belongs to the
    // whole group. Every left click emits Click once on the clicked button, whether or not its
    // Down state changes. In the third row, button 1 stays down and still clicks.
    const Case cases[] = {
        {"up button goes down, the down one goes up", false, 0, 1, {false, true, false}},
        {"up button goes down, none was down", true, -1, 2, {false, false, true}},
        {"down button stays down while all-up is refused", false, 1, 1, {false, true, false}},
        {"down button goes up while all-up is allowed", true, 1, 1, {false, false, false}},
        {"other button with all-up allowed", true, 0, 2, {false, false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh form so that Down states and spy counts do not carry over.
        Build();
        if (c.DownBefore >= 0)
            Buttons[c.DownBefore]->SetDown(true);
        Buttons[0]->SetAllowAllUp(c.AllowAllUp);

        QTest::mouseClick(Buttons[c.Clicked], Qt::LeftButton);

        EXPECT_EQ(Downs(), c.DownsAfter);
        std::array<int, 3> expectedClicks{0, 0, 0};
        expectedClicks[c.Clicked] = 1;
        EXPECT_EQ(ClickCounts(), expectedClicks);
        EXPECT_EQ(Buttons[2]->AllowAllUp(), c.AllowAllUp) << "a click never changes the flag";
    }
}

TEST_F(SpeedButtonGroup, SetDownPutsTheOtherUpRefusesUpWithoutAllUpAndNeverClicks)
{
    // Putting button 1 down puts button 0 up.
    Buttons[0]->SetDown(true);
    Buttons[1]->SetDown(true);
    EXPECT_EQ(Downs(), (std::array<bool, 3>{false, true, false}));

    // The flag set on button 2 governs button 1 as well.
    Buttons[2]->SetAllowAllUp(false);
    Buttons[1]->SetDown(false);
    EXPECT_TRUE(Buttons[1]->Down()) << "refused while AllowAllUp is false";

    Buttons[0]->SetAllowAllUp(true);
    Buttons[1]->SetDown(false);
    EXPECT_EQ(Downs(), (std::array<bool, 3>{false, false, false}));

    // SetDown never emits Click, not even when it changes Down.
    EXPECT_EQ(ClickCounts(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SpeedButtonGroup, ReleasingAButtonLeavesTheGroupUpWithAllUpRefused)
{
    // How the clock releases a button whatever the flag.
    Buttons[0]->SetAllowAllUp(false);
    // Turning the flag on just long enough to put button 2 up, then off again, leaves no button
    // down while the group still refuses all-up.
    Buttons[2]->SetDown(true);
    Buttons[2]->SetAllowAllUp(true);
    Buttons[2]->SetDown(false);
    Buttons[2]->SetAllowAllUp(false);

    EXPECT_EQ(Downs(), (std::array<bool, 3>{false, false, false}));
    for (TSpeedButton *button : Buttons)
        EXPECT_FALSE(button->AllowAllUp());
}

TEST_F(SpeedButtonGroup, AGroupIsTheSameIndexOnTheSameParent)
{
    QWidget otherForm;
    // Same index but another parent, so this button is outside the fixture's group.
    TSpeedButton sameIndexElsewhere(&otherForm);
    sameIndexElsewhere.SetGroupIndex(1);
    sameIndexElsewhere.SetAllowAllUp(true);
    sameIndexElsewhere.SetDown(true);
    auto *otherGroup = new TSpeedButton(Form.get());
    otherGroup->SetGroupIndex(2);
    otherGroup->SetAllowAllUp(true);
    otherGroup->SetDown(true);

    // Changing the flag and putting button 0 down affects neither the button on the other form nor
    // the group-2 button on this form.
    Buttons[0]->SetAllowAllUp(false);
    Buttons[0]->SetDown(true);

    EXPECT_TRUE(sameIndexElsewhere.Down());
    EXPECT_TRUE(sameIndexElsewhere.AllowAllUp());
    EXPECT_TRUE(otherGroup->Down());
    EXPECT_TRUE(otherGroup->AllowAllUp());

    // A newcomer takes over its group's flag.
    auto *newcomer = new TSpeedButton(Form.get());
    // The order matters: the flag set before joining is replaced by the group's false flag when
    // SetGroupIndex runs.
    newcomer->SetAllowAllUp(true);
    newcomer->SetGroupIndex(1);
    EXPECT_FALSE(newcomer->AllowAllUp());

    // A down button that joins puts the group's down button up.
    otherGroup->SetGroupIndex(1);
    EXPECT_TRUE(otherGroup->Down());
    EXPECT_EQ(Downs(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(SpeedButtonGroup, ButtonOutsideAGroupIsNeverDownButClicks)
{
    TSpeedButton plain(Form.get());
    plain.setGeometry(150, 20, 33, 21);
    plain.show();
    QSignalSpy clicks(&plain, &TSpeedButton::Click);

    // SetDown(true) on a button never given a group index leaves it up, yet a click still emits
    // Click.
    plain.SetDown(true);
    QTest::mouseClick(&plain, Qt::LeftButton);

    EXPECT_FALSE(plain.Down());
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SpeedButtonGroup, PressReleasedAwayFromTheButtonDoesNothing)
{
    Buttons[0]->SetDown(true);
    // Each press is released at a point to the left of the button. For the down button 0 and the
    // up button 1 alike, nothing changes and no Click is sent.
    for (TSpeedButton *button : {Buttons[0], Buttons[1]}) {
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, 5));
    }
    EXPECT_EQ(Downs(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(ClickCounts(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SpeedButtonGroup, RightClickOpensThePopupForTheButtonAndNeverChangesTheGroup)
{
    TPopupMenu menu;
    menu.addAction(QStringLiteral("登録・変更"));
    QSignalSpy popups(&menu, &QMenu::aboutToShow);
    // One menu is shared by all three buttons; PopupComponent reports which button opened it.
    for (TSpeedButtonEx *button : Buttons)
        button->SetPopupMenu(&menu);
    Buttons[0]->SetDown(true);

    // The press point is passed so the menu's position can be checked against it in global
    // coordinates.
    QTest::mouseClick(Buttons[1], Qt::RightButton, {}, QPoint(10, 8));

    EXPECT_EQ(popups.count(), 1);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.PopupComponent(), Buttons[1]);
    EXPECT_EQ(menu.pos(), Buttons[1]->mapToGlobal(QPoint(10, 8)));
    EXPECT_EQ(Downs(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(ClickCounts(), (std::array<int, 3>{0, 0, 0}));
    // Closing the menu means any later aboutToShow could only come from the next right click.
    menu.close();

    // Released away from the button: no menu.
    QTest::mousePress(Buttons[2], Qt::RightButton);
    QTest::mouseRelease(Buttons[2], Qt::RightButton, {}, QPoint(-20, 5));
    EXPECT_EQ(popups.count(), 1);
    EXPECT_EQ(menu.PopupComponent(), Buttons[1]);
}

TEST_F(SpeedButtonGroup, RightClickWithoutAPopupMenuIsHarmless)
{
    // With no menu set, a right click changes no Down state and sends no Click.
    QTest::mouseClick(Buttons[1], Qt::RightButton);
    EXPECT_EQ(Downs(), (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(ClickCounts(), (std::array<int, 3>{0, 0, 0}));
}

// The tooltip's text as Qt draws it (as rich text when it looks like markup).
QString ToolTipFor(TSpeedButton *button)
{
    // Sends the help event a hover would produce, so the tooltip is set up without moving the
    // mouse.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(button, &help);
    const QString tip = QToolTip::text();
    // Markup-looking tips are reduced to plain text. The row with <b> therefore passes only if the
    // button shows the hint literally rather than letting it render.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

TEST_F(SpeedButtonGroup, ToolTipShowsTheHintUpToItsFirstBar)
{
    struct Case
    {
        const char *Hint;
        bool ShowHint;
        const char *Shown;
    };
    // No tooltip exists before the first rows, so those show that none opens.
    const Case cases[] = {
        {"", true, ""},
        {"|long only", true, ""},
        {"hidden", false, ""},
        {"未設定", true, "未設定"},
        {"short|long|more", true, "short"},
        {"<b>Exam</b> &amp; x|more", true, "<b>Exam</b> &amp; x"},
        {"comment", true, "comment"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Hint);
        Buttons[0]->SetHint(QString::fromUtf8(c.Hint));
        Buttons[0]->SetShowHint(c.ShowHint);
        EXPECT_EQ(ToolTipFor(Buttons[0]), QString::fromUtf8(c.Shown));
    }

    // A huge hint shows cut, ending in an ellipsis.
    Buttons[0]->SetHint(QString(1 << 20, u'x') + QStringLiteral("|long"));
    const QString shown = ToolTipFor(Buttons[0]);
    EXPECT_EQ(shown.size(), LineDisplayLimit);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("xxx")));
    EXPECT_TRUE(shown.endsWith(u'…'));
}

TEST_F(SpeedButtonGroup, EmptyHintHidesAShownToolTip)
{
    Buttons[0]->SetShowHint(true);
    Buttons[0]->SetHint(QStringLiteral("comment"));
    ASSERT_EQ(ToolTipFor(Buttons[0]), QStringLiteral("comment"));

    // The tooltip from the previous call is still open; the event sent with an empty hint must
    // close it.
    Buttons[0]->SetHint(QString());
    ToolTipFor(Buttons[0]);
    // Qt hides a tooltip on its own short timer.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

} // namespace
