/*
 * Checks how the application's hint tracking follows the pointer and menu highlights. Entering a
 * hinted control, highlighting a QMenu or QMenuBar action, or hovering a widget with a status tip
 * sets Application()->Hint() and calls OnHint. The fixture's OnHint handler rewrites both buttons'
 * hints from Comments, so a test can change Comments and see whether the tooltip follows.
 * ToolTipFor reads the tooltip through a synthetic help event, and HintText checks how ShortHint
 * and LongHint split a hint on its first '|'.
 */
#include "platform/application/HintTracker.h"
#include "platform/application/TApplication.h"
#include "platform/widgets/TPopupMenu.h"
#include "platform/widgets/TSpeedButton.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QMenuBar>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// A form with two hinted buttons whose hints a hint handler refreshes from
// the comments, the way the clock keeps its tooltips current.
class HintTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Form = std::make_unique<QWidget>();
        Form->resize(200, 80);
        for (int i = 0; i < 2; ++i) {
            Buttons[i] = new TSpeedButton(Form.get());
            Buttons[i]->setGeometry(4 + 40 * i, 20, 33, 21);
            Buttons[i]->SetShowHint(true);
            Buttons[i]->SetHint(QString::number(i + 1));
        }
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // The point (150, 70) is bare form, right of both buttons (x 4–37 and 44–77), so each test
        // starts off the buttons; the empty hint clears whatever earlier tests left.
        QTest::mouseMove(Form.get(), QPoint(150, 70));
        Application()->SetHint(QString());
        // Installed after the hints "1" and "2" are set, so the first hint event replaces them
        // with Comments; HintEvents counts every call.
        Application()->OnHint = [this](QObject *) {
            ++HintEvents;
            for (int i = 0; i < 2; ++i)
                Buttons[i]->SetHint(Comments[i]);
        };
    }
    // The handler captures this, so it must be dropped before the fixture goes.
    void TearDown() override { Application()->OnHint = nullptr; }

    void MoveOnto(QWidget *widget) { QTest::mouseMove(widget, widget->rect().center()); }

    QString ToolTipFor(TSpeedButton *button)
    {
        // The tooltip is asked for at (5, 5) inside the button, so the text is what the button
        // answers now, from its current hint.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(button, &help);
        return QToolTip::text();
    }

    std::unique_ptr<QWidget> Form;
    std::array<TSpeedButton *, 2> Buttons{};
    std::array<QString, 2> Comments{QStringLiteral("未設定"), QStringLiteral("未設定")};
    int HintEvents = 0;
};

TEST_F(HintTrackerTest, EnteringAButtonRaisesTheHintEventWithItsLongHint)
{
    Application()->OnHint = [this](QObject *sender) {
        ++HintEvents;
        EXPECT_EQ(sender, Application());
    };
    Buttons[0]->SetHint(QStringLiteral("short|long"));

    MoveOnto(Buttons[0]);

    // One move onto the button gives one event, and the application hint takes the part after '|',
    // "long".
    EXPECT_EQ(HintEvents, 1);
    EXPECT_EQ(Application()->Hint(), QStringLiteral("long"));
}

TEST_F(HintTrackerTest, ToolTipShowsTheCurrentCommentAfterItChangedWhileThePointerWasElsewhere)
{
    MoveOnto(Buttons[0]);
    ASSERT_EQ(ToolTipFor(Buttons[0]), QStringLiteral("未設定"));

    // The editor saves slot 1 while the pointer rests on button 2, whose hint
    // equals the current application hint.
    MoveOnto(Buttons[1]);
    Comments[0] = QStringLiteral("新年");
    MoveOnto(Buttons[0]);

    EXPECT_EQ(ToolTipFor(Buttons[0]), QStringLiteral("新年"));
}

TEST_F(HintTrackerTest, EnteringAHintedControlRaisesTheEventEvenWhenTheTextIsUnchanged)
{
    // Its own hint may be stale while equal to the application's hint.
    Application()->SetHint(QStringLiteral("未設定"));
    ASSERT_EQ(Buttons[0]->Hint(), QStringLiteral("未設定"));
    Comments[0] = QStringLiteral("新年");
    HintEvents = 0;
    // The Enter event is sent directly, and HintEvents is reset just before, so exactly this entry
    // is counted even though the button's hint already equals the application hint.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(Buttons[0]->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(Buttons[0], &enter);

    EXPECT_EQ(HintEvents, 1);
    EXPECT_EQ(ToolTipFor(Buttons[0]), QStringLiteral("新年"));
}

TEST_F(HintTrackerTest, HighlightingAMenuItemRaisesTheHintEventWithItsHint)
{
    TPopupMenu menu;
    QAction *set = menu.addAction(QStringLiteral("登録・変更"));
    set->setStatusTip(QStringLiteral("set the target"));
    QAction *clear = menu.addAction(QStringLiteral("クリア"));
    // This action has no status tip; its "Hint" property supplies the hint, whose part after '|'
    // becomes the application hint.
    clear->setProperty("Hint", QStringLiteral("clear|clear the slot"));
    menu.popup(Form->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    QTest::mouseMove(&menu, menu.actionGeometry(set).center());
    EXPECT_EQ(Application()->Hint(), QStringLiteral("set the target"));
    EXPECT_EQ(HintEvents, 1);

    menu.setActiveAction(clear);   // as the arrow keys highlight it
    EXPECT_EQ(Application()->Hint(), QStringLiteral("clear the slot"));
    EXPECT_EQ(HintEvents, 2);
    menu.close();
}

TEST_F(HintTrackerTest, HighlightingAMenuBarItemRaisesTheHintEvent)
{
    QWidget window;
    auto *bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("設定(&S)"))->menuAction()->setStatusTip(QStringLiteral("settings"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    bar->setActiveAction(bar->actions().first());
    EXPECT_EQ(Application()->Hint(), QStringLiteral("settings"));
    EXPECT_GE(HintEvents, 1);
}

TEST_F(HintTrackerTest, OtherWidgetsGiveTheirStatusTipAndRaiseOnlyOnChange)
{
    auto *label = new QWidget(Form.get());
    label->setGeometry(100, 20, 40, 21);
    label->setStatusTip(QStringLiteral("the clock"));
    label->show();

    MoveOnto(label);
    EXPECT_EQ(Application()->Hint(), QStringLiteral("the clock"));
    EXPECT_EQ(HintEvents, 1);

    // Back onto the bare form (Qt sends the form no Enter) and onto the label.
    QTest::mouseMove(Form.get(), QPoint(150, 70));
    EXPECT_EQ(Application()->Hint(), QString());
    MoveOnto(label);
    // Leaving for the bare form changes the hint to empty (event 2), and coming back changes it
    // again (event 3).
    EXPECT_EQ(HintEvents, 3);
}

TEST(HintText, ShortAndLongParts)
{
    struct Case
    {
        QString Hint, Short, Long;
    };
    // Only the first '|' splits: "a|b|c" has the long part "b|c", and a hint without '|' gives the
    // whole text for both parts.
    const Case cases[] = {
        {"", "", ""},
        {"whole", "whole", "whole"},
        {"a|b", "a", "b"},
        {"a|b|c", "a", "b|c"},
        {"|b", "", "b"},
        {"a|", "a", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ShortHint(c.Hint), c.Short) << c.Hint.toStdString();
        EXPECT_EQ(LongHint(c.Hint), c.Long) << c.Hint.toStdString();
    }
}

} // namespace
