// What screen readers see of the slot buttons and the editor's up-downs,
// through Qt's accessibility API.
#include "app/TForm2.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/widgets/TPopupMenu.h"
#include "platform/widgets/TUpDown.h"
#include "support/MainWindowFixture.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

namespace {
using WidgetAccessibilityTest = MainWindowFixture;

// Returns whatever Qt builds for the object and adds a test failure when there is none.
QAccessibleInterface *Interface(QObject *object)
{
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

TEST_F(WidgetAccessibilityTest, SlotButtonsAreToggleButtonsWithNameStateTooltipAndActions)
{
    // Slots 2 and 4 get comments and slot 2 is made active; slot 2's expected description below
    // has only the part of its Comment before "|", and slots without a comment show "未設定".
    WriteIni("[Target2]\nComment=試験|long\nDate=2099/1/2 9:0:0\n[Target4]\nComment=誕生日\n[Common]\nActiveTarget=2\n");
    const auto form = OpenForm();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    const char16_t *descriptions[] = {u"未設定", u"試験", u"未設定", u"誕生日", u"未設定"};
    for (int slot = 1; slot <= 5; ++slot) {
        SCOPED_TRACE(slot);
        auto *button = form->findChild<TSpeedButtonEx *>(QStringLiteral("SpeedButtonEx%1").arg(slot));
        QAccessibleInterface *accessible = Interface(button);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        // The accessible name is the slot number, not the comment.
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::number(slot));
        EXPECT_TRUE(accessible->state().checkable);
        EXPECT_EQ(accessible->state().checked, slot == 2);
        // The tooltip's text, current although no pointer has been near.
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromUtf16(descriptions[slot - 1]));
        ASSERT_NE(accessible->actionInterface(), nullptr);
        // Exactly these two actions, in this order.
        EXPECT_EQ(accessible->actionInterface()->actionNames(),
                  (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction()}));
    }

    // Pressing does what a click does: slot 4 becomes active, its button down.
    QAccessibleInterface *four = Interface(form->SpeedButtonEx4);
    four->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form->FActiveTarget, 4);
    EXPECT_TRUE(four->state().checked);
    // Pressing slot 4 releases slot 2: only one slot button is down at a time.
    EXPECT_FALSE(Interface(form->SpeedButtonEx2)->state().checked);

    // The menu action opens the context menu for that button.
    four->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    // The menu knows which button opened it; closing it afterwards keeps a popup from lingering
    // after the test.
    EXPECT_EQ(form->PopupMenu1->PopupComponent(), form->SpeedButtonEx4);
    form->PopupMenu1->close();
}

TEST_F(WidgetAccessibilityTest, UpDownsAreNamedAfterTheirFieldsAndTheirArrowsStep)
{
    // The editor is built alone, without the main window.
    TForm2 editor;
    EXPECT_EQ(Interface(editor.edComment)->text(QAccessible::Name), QStringLiteral("コメント："));

    QAccessibleInterface *year = Interface(editor.udYear);
    EXPECT_EQ(year->role(), QAccessible::SpinBox);
    EXPECT_EQ(year->text(QAccessible::Name), QStringLiteral("年："));
    // Up is child 0 and down is child 1, and both report the spin box as their parent.
    ASSERT_EQ(year->childCount(), 2);
    QAccessibleInterface *up = year->child(0);
    QAccessibleInterface *down = year->child(1);
    ASSERT_TRUE(up && down);
    EXPECT_EQ(up->text(QAccessible::Name), QStringLiteral("増やす"));
    EXPECT_EQ(down->text(QAccessible::Name), QStringLiteral("減らす"));
    EXPECT_EQ(up->role(), QAccessible::Button);
    EXPECT_EQ(up->parent(), year);
    EXPECT_EQ(year->indexOfChild(down), 1);

    up->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The steps agree with a range from 1999 to 3000 that wraps at both ends: up gives 2000, two
    // downs go 1999 and then 3000, and one increase from 3000 wraps to 1999.
    EXPECT_EQ(editor.edYear->text(), QStringLiteral("2000"));
    down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(editor.edYear->text(), QStringLiteral("3000"));  // wraps as the arrows do
    // The spin box's own increase action steps the way the up arrow does.
    year->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(editor.edYear->text(), QStringLiteral("1999"));
    EXPECT_EQ(Interface(editor.udSec)->text(QAccessible::Name), QStringLiteral("秒："));
}
} // namespace
