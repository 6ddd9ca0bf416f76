/*
 * Tests TUpDown paired with a QLineEdit on a shown form. The arrows attach at the field's right
 * edge, step a Position kept within Min and Max, and write each new position into the field as
 * text. A step can come from a click on the upper or lower half, an arrow key in the field, or a
 * StepUp or StepDown call. It starts from the number typed in the field when that parses, and
 * otherwise from Position. Most tests rework the fixture's wrapping 1999 to 3000 range through
 * Configure.
 */
#include "platform/widgets/TUpDown.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// One field with its arrows on a form, set up as the editor's fields are.
class UpDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Form = std::make_unique<QWidget>();
        Form->resize(268, 194);
        Edit = new QLineEdit(Form.get());
        Edit->setGeometry(36, 52, 73, 24);
        Arrows = new TUpDown(Form.get());
        Arrows->SetAssociate(Edit);
        Arrows->SetWrap(true);
        Configure(1999, 3000, 1999);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    // Each call rewrites the field with the new position, so tests can reset the field's text
    // through it.
    void Configure(int min, int max, int position)
    {
        Arrows->SetMin(min);
        Arrows->SetMax(max);
        Arrows->SetPosition(position);
    }

    // The arrows are 15 by 24, so y 5 falls in the upper half and y 18 in the lower.
    void ClickArrow(bool up)
    {
        QTest::mouseClick(Arrows, Qt::LeftButton, {}, QPoint(7, up ? 5 : 18));
    }

    std::unique_ptr<QWidget> Form;
    QLineEdit *Edit = nullptr;
    TUpDown *Arrows = nullptr;
};

TEST_F(UpDownTest, SitsAtTheFieldsRightEdgeAndIsNoTabStop)
{
    // The width is 15 and the height matches the 24-pixel field, placed at 36 + 73 = 109, just
    // right of the field.
    EXPECT_EQ(Arrows->geometry(), QRect(109, 52, 15, 24));
    EXPECT_EQ(Arrows->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Arrows->Associate(), Edit);

    // Moving the field to x 168 moves the arrows to 168 + 73 = 241.
    Edit->move(168, 80);   // follows its field
    EXPECT_EQ(Arrows->geometry(), QRect(241, 80, 15, 24));
}

// Wrapping at each editor range is the editor's arrow-key test; here the
// mouse: the upper half steps up, the lower half down, across the ends.
TEST_F(UpDownTest, ClickingTheUpperOrLowerArrowSteps)
{
    // From Max 3000, up wraps to Min 1999; two downs then go 1999, then 3000 by wrapping, then
    // 2999.
    Configure(1999, 3000, 3000);
    ClickArrow(true);
    EXPECT_EQ(Arrows->Position(), 1999);
    EXPECT_EQ(Edit->text(), QStringLiteral("1999"));
    ClickArrow(false);
    ClickArrow(false);
    EXPECT_EQ(Arrows->Position(), 2999);
    EXPECT_EQ(Edit->text(), QStringLiteral("2999"));
}

TEST_F(UpDownTest, WithoutWrapStepsStopAtTheEnds)
{
    // Without wrap, up at Max and down at Min leave the value where it is.
    Arrows->SetWrap(false);
    Configure(0, 59, 59);
    Arrows->StepUp();
    EXPECT_EQ(Edit->text(), QStringLiteral("59"));
    Configure(0, 59, 0);
    Arrows->StepDown();
    EXPECT_EQ(Edit->text(), QStringLiteral("0"));
}

TEST_F(UpDownTest, ArrowKeysInTheFieldStepAndCanBeTurnedOff)
{
    // Up from 1999 gives 2000, then two downs go to 1999 and wrap to 3000; Changed fires once per
    // step, three times in all.
    QSignalSpy changes(Arrows, &TUpDown::Changed);
    QTest::keyClick(Edit, Qt::Key_Up);
    EXPECT_EQ(Edit->text(), QStringLiteral("2000"));
    QTest::keyClick(Edit, Qt::Key_Down);
    QTest::keyClick(Edit, Qt::Key_Down);
    EXPECT_EQ(Edit->text(), QStringLiteral("3000"));
    EXPECT_EQ(changes.count(), 3);

    Arrows->SetArrowKeys(false);
    QTest::keyClick(Edit, Qt::Key_Up);
    EXPECT_EQ(Edit->text(), QStringLiteral("3000"));
    EXPECT_EQ(Arrows->Position(), 3000);
}

TEST_F(UpDownTest, SteppingStartsFromTheNumberInTheFieldElseFromThePosition)
{
    struct Case
    {
        const char *Text;
        bool Up;
        int To;
    };
    // Position 2024 throughout; range 1999..3000 with wrap.
    const Case cases[] = {
        {"2100", true, 2101},
        {" 2100 ", false, 2099},
        {"+2100", true, 2101},
        {"abc", true, 2025},
        {"", false, 2023},
        {"2100x", true, 2025},
        {"2,100", true, 2025},             // no separators without Thousands
        {"99999999999", true, 2025},       // beyond int
        {"1800", true, 1999},              // below: up enters at Min
        {"1800", false, 3000},             // below: down wraps to Max
        {"3500", false, 3000},             // above: down enters at Max
        {"3500", true, 1999},              // above: up wraps to Min
        {"-2147483648", false, 3000},
        {"2147483647", true, 1999},
    };
    // Position is reset to 2024 for each case. Text that is not a plain int (blanks around it and
    // a sign allowed) falls back to 2024, so '2100x' up gives 2025. Parsed text outside the range
    // enters at the end it steps toward or wraps: 1800 up gives Min 1999, and 1800 down gives Max
    // 3000.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.Text << (c.Up ? "\" up" : "\" down"));
        Arrows->SetPosition(2024);
        Edit->setText(QString::fromUtf8(c.Text));
        c.Up ? Arrows->StepUp() : Arrows->StepDown();
        EXPECT_EQ(Arrows->Position(), c.To);
        EXPECT_EQ(Edit->text(), QString::number(c.To));
    }
}

TEST_F(UpDownTest, OutsideTheRangeWithoutWrapSteppingClampsToTheNearEnd)
{
    // Without wrap, a step from outside the range lands on the nearer end: 1800 down gives 1999,
    // and 3500 up gives 3000.
    Arrows->SetWrap(false);
    Edit->setText(QStringLiteral("1800"));
    Arrows->StepDown();
    EXPECT_EQ(Edit->text(), QStringLiteral("1999"));
    Edit->setText(QStringLiteral("3500"));
    Arrows->StepUp();
    EXPECT_EQ(Edit->text(), QStringLiteral("3000"));
}

TEST_F(UpDownTest, SetPositionShowsTheNumberUnchangedAndReplacesTypedText)
{
    QTest::keyClicks(Edit, QStringLiteral("typed"));
    // 1800 lies below Min yet is shown and kept as is: SetPosition does not clamp.
    Arrows->SetPosition(1800);
    EXPECT_EQ(Edit->text(), QStringLiteral("1800"));
    EXPECT_EQ(Arrows->Position(), 1800);

    // The same position again still rewrites the field.
    Edit->setText(QStringLiteral("typed"));
    Arrows->SetPosition(1800);
    EXPECT_EQ(Edit->text(), QStringLiteral("1800"));
}

TEST_F(UpDownTest, TypedTextIsNotLimited)
{
    // The field accepts any typed text, and typing alone does not change Position.
    Edit->clear();
    QTest::keyClicks(Edit, QStringLiteral("02000x-5"));
    EXPECT_EQ(Edit->text(), QStringLiteral("02000x-5"));
    EXPECT_EQ(Arrows->Position(), 1999);
}

TEST_F(UpDownTest, ThousandsSeparatorOnlyWhenSetAndBeyond999)
{
    Arrows->SetThousands(true);
    // With Thousands on, 12 at Max wraps up to 1, and no separator appears below 1000.
    Configure(1, 12, 12);
    EXPECT_EQ(Edit->text(), QStringLiteral("12"));
    Arrows->StepUp();
    EXPECT_EQ(Edit->text(), QStringLiteral("1")) << "the month never shows one";

    Configure(0, 5000, 1234);
    EXPECT_EQ(Edit->text(), QStringLiteral("1,234"));
    Arrows->StepUp();   // reads its own grouped text back
    EXPECT_EQ(Edit->text(), QStringLiteral("1,235"));

    Arrows->SetThousands(false);
    Arrows->SetPosition(1234);
    EXPECT_EQ(Edit->text(), QStringLiteral("1234"));
}

} // namespace
