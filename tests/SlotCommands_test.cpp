/*
 * Drives a real TForm1 main window on a temporary ini file with mouse clicks, menu actions and
 * tooltip events, and checks the five slot buttons, the active slot and its copied comment and
 * date, the TForm2 editors, and the Target1..5 and Common sections of the file. Message boxes go
 * to a recording sink instead of the screen, and the clock is fixed, so that defaults taken from
 * "today" can be compared. A test writes entries with Register, opens the window with Start, runs
 * commands, reaches each new editor through NewestEditor and finishes it with Ok.
 */
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/application/TApplication.h"
#include "platform/datetime/DateTimeRoutines.h"
#include "platform/ini/TIniFile.h"
#include "platform/widgets/TPopupMenu.h"
#include "platform/widgets/TUpDown.h"
#include "tests/support/EditorWindows.h"
#include "tests/support/FixedNow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RecordingSink.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// What the window shows for a slot without a registration, both as the slot's stored comment and
// as its tooltip.
const QString NotSet = QStringLiteral("未設定");

// Only visible TForm2 top-level windows are counted; hidden ones are skipped.
std::vector<TForm2 *> OpenEditors()
{
    std::vector<TForm2 *> editors;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *editor = qobject_cast<TForm2 *>(window); editor && editor->isVisible())
            editors.push_back(editor);
    return editors;
}

// The editor's date fields as "y/m/d h:n:s".
QString EditorDate(const TForm2 *editor)
{
    // Fields are joined without padding, so results compare with texts such as "2024/3/5 0:0:0".
    return editor->edYear->text() + u'/' + editor->edMonth->text() + u'/' + editor->edDay->text() + u' '
           + editor->edHour->text() + u':' + editor->edMin->text() + u':' + editor->edSec->text();
}

// A real main window on a temporary Vespera.ini, driven by mouse clicks.
// "Today" is 5 March 2024.
class SlotCommandsTest : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        // Editors are deleted before the main window is reset.
        DeleteEditors();
        Form.reset();
    }

    // A new TIniFile on the same path at each call, so a read sees whatever the window has just
    // written.
    TIniFile Ini() const { return TIniFile(IniPath()); }

    // Registers a slot in the file as the editor would; a null text leaves
    // that key out.
    void Register(int slot, const QString &comment, const QString &date)
    {
        // The section name is "Target" followed by the slot number, for example "Target3" for slot
        // 3.
        const QString section = QStringLiteral("Target") + QString::number(slot);
        if (!comment.isNull())
            Ini().WriteString(section, QStringLiteral("Comment"), comment);
        if (!date.isNull())
            Ini().WriteString(section, QStringLiteral("Date"), date);
    }

    // Register calls made before this are there when the window opens; later writes show only
    // through commands that read the file again.
    void Start()
    {
        Form = OpenForm();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    TSpeedButtonEx *Button(int slot) const
    {
        // Buttons are found by object name, SpeedButtonEx1 to SpeedButtonEx5.
        return Form->findChild<TSpeedButtonEx *>(QStringLiteral("SpeedButtonEx") + QString::number(slot));
    }

    // 0 when no button is down.
    int DownButton() const
    {
        // Gives -1 when more than one button is down: for example, with 2 and 4 down the first
        // sets 2, and the second finds a nonzero value and sets -1, which any further down button
        // keeps.
        int down = 0;
        for (int slot = 1; slot <= 5; ++slot)
            if (Button(slot)->Down())
                down = down ? -1 : slot;
        return down;
    }

    void Click(int slot) { QTest::mouseClick(Button(slot), Qt::LeftButton); }

    // Right-clicks the slot's button; with an item, chooses it from the menu
    // that opened, otherwise leaves the menu open.
    void ContextMenu(int slot, QAction *item = nullptr)
    {
        // The right click must open PopupMenu1 with this button as its PopupComponent, because
        // menu commands take their slot from it.
        QTest::mouseClick(Button(slot), Qt::RightButton);
        ASSERT_TRUE(Form->PopupMenu1->isVisible());
        EXPECT_EQ(Form->PopupMenu1->PopupComponent(), Button(slot));
        // An ASSERT failure above returns only from this helper, so the caller goes on running
        // after it.
        if (item)
            QTest::mouseClick(Form->PopupMenu1, Qt::LeftButton, {},
                              Form->PopupMenu1->actionGeometry(item).center());
    }

    // The one editor a command has just opened.
    TForm2 *NewestEditor()
    {
        // Reports a failure when Form2 is null but still returns it, so callers check it
        // themselves.
        EXPECT_NE(Form2, nullptr);
        return Form2;
    }

    void Ok(TForm2 *editor)
    {
        // QPointer becomes null once the editor is destroyed; running deferred deletes first lets
        // an editor that removes itself on OK be gone before the check.
        QPointer<TForm2> alive(editor);
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
        ProcessDeferredDeletes();
        EXPECT_TRUE(alive.isNull());
    }

    // The tooltip the slot's button shows once the pointer has come onto it.
    QString ToolTipOf(int slot)
    {
        // Hides any earlier tooltip and waits until it is gone, so that a leftover text is not
        // taken as this slot's tooltip.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        // Moving to the window's corner first makes the move onto the button a fresh entry.
        QTest::mouseMove(Form.get(), QPoint(1, 1));
        TSpeedButtonEx *button = Button(slot);
        const QPoint centre = button->rect().center();
        QTest::mouseMove(button, centre);
        // Sends the ToolTip help event directly instead of waiting for Qt's timer; an empty string
        // means no tooltip appeared.
        QHelpEvent help(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Records every message box the window requests; most tests expect none.
    RecordingSink<MessageBoxRequest> Sink{TApplication::MessageBoxSeam()};
    // Fixed at 5 March 2024, 10:20:30; editor defaults use this date with the time set to 0:0:0.
    FixedNow Clock{EncodeDate(2024, 3, 5) + EncodeTime(10, 20, 30, 0)};
    std::unique_ptr<TForm1> Form;
};

TEST_F(SlotCommandsTest, ClickTable)
{
    // Slots 2 and 4 are registered, 3 is not. Before the last click their
    // comments change in the file, which shows when a click reads them.
    const struct {
        const char *before;
        // The value written to Common/ActiveTarget before the window opens; 0 means no active
        // slot.
        int activeInFile;
        // Clicks made before the file changes, to reach the starting state. For example, {2} makes
        // slot 2 active and down with AllowAllUp set, and {2, 2} then releases its button again.
        std::vector<int> preparingClicks;
        int click;
        int down;        // button down afterwards, 0 for none
        int active;      // FActiveTarget afterwards
        bool allowAllUp;
        const char16_t *comment;  // FActiveComment afterwards
        const char *date;         // FActiveDate afterwards
    } rows[] = {
        {"a active and down, other registered", 2, {}, 4, 4, 4, false, u"four*", "2041/4/4 4:4:4"},
        {"a active and down, other unregistered", 2, {}, 3, 2, 2, false, u"two", "2030/2/2 2:2:2"},
        {"a active and down, AllowAllUp false, click a", 2, {}, 2, 2, 2, false, u"two*", "2031/2/2 2:2:2"},
        {"a active and down, AllowAllUp true, click a", 0, {2}, 2, 0, 2, true, u"two*", "2031/2/2 2:2:2"},
        {"nothing active, registered", 0, {}, 4, 4, 4, true, u"four*", "2041/4/4 4:4:4"},
        {"nothing active, unregistered", 0, {}, 3, 0, 0, false, u"", ""},
        {"a active, nothing down, other registered", 0, {2, 2}, 4, 4, 4, true, u"four*", "2041/4/4 4:4:4"},
        {"a active, nothing down, a itself", 0, {2, 2}, 2, 2, 2, true, u"two*", "2031/2/2 2:2:2"},
        {"a active, nothing down, other unregistered", 0, {2, 2}, 3, 2, 2, true, u"two", "2030/2/2 2:2:2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.before);
        // Each row gets a fresh window and a fresh file, so no state carries over from the
        // previous row.
        Form.reset();
        QFile::remove(IniPath());
        Register(2, QStringLiteral("two"), QStringLiteral("2030/2/2 2:2:2"));
        Register(4, QStringLiteral("four"), QStringLiteral("2040/4/4 4:4:4"));
        Ini().WriteInteger(QStringLiteral("Common"), QStringLiteral("ActiveTarget"), row.activeInFile);
        Start();
        for (int slot : row.preparingClicks)
            Click(slot);
        // From here on the comments and dates in the file differ from those the window read at
        // start, so the starred values show that the last click re-read the file.
        Register(2, QStringLiteral("two*"), QStringLiteral("2031/2/2 2:2:2"));
        Register(4, QStringLiteral("four*"), QStringLiteral("2041/4/4 4:4:4"));

        // Row 4 traced: the preparing click has left 2 active with AllowAllUp set, so this second
        // click on 2 releases it. DownButton then gives 0, the active slot stays 2, and the
        // comment is re-read as "two*".
        Click(row.click);

        EXPECT_EQ(DownButton(), row.down);
        EXPECT_EQ(Form->FActiveTarget, row.active);
        for (int slot = 1; slot <= 5; ++slot)
            EXPECT_EQ(Button(slot)->AllowAllUp(), row.allowAllUp) << "button " << slot;
        EXPECT_EQ(Form->FActiveComment, QString::fromUtf16(row.comment));
        EXPECT_EQ(Form->FActiveDate, QString::fromLatin1(row.date));
    }
    EXPECT_TRUE(Sink.Recorded.empty());
}

TEST_F(SlotCommandsTest, ClickWithAnActiveSlotThatHasNoButtonTouchesNoMissingButton)
{
    Register(2, QStringLiteral("two"), QStringLiteral("2030/2/2 2:2:2"));
    Start();
    // Slot 7 has no button, so a click must not try to release a button for it.
    Form->FActiveTarget = 7;

    // Slot 3 is not registered, so the click changes nothing and 7 stays active.
    Click(3);
    EXPECT_EQ(DownButton(), 0);
    EXPECT_EQ(Form->FActiveTarget, 7);

    // Clicking a registered slot takes over from 7 and presses button 2.
    Click(2);
    EXPECT_EQ(DownButton(), 2);
    EXPECT_EQ(Form->FActiveTarget, 2);
    EXPECT_TRUE(Sink.Recorded.empty());
}

TEST_F(SlotCommandsTest, ContextMenuEnablesClearOnlyForARegisteredSlot)
{
    Register(2, QStringLiteral("two"), QStringLiteral("2030/2/2 2:2:2"));
    // A null comment leaves the Comment key out, so this section has a Date alone.
    Register(4, QString(), QStringLiteral("2040/4/4 4:4:4"));  // a Date alone registers too
    Start();
    // A header without keys is no registration.
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n[Target5]\n");
    file.close();

    const struct { const char *name; int slot; bool clearEnabled; } rows[] = {
        {"no section", 1, false},
        {"comment and date", 2, true},
        {"no section either", 3, false},
        {"a date alone", 4, true},
        {"a header without keys", 5, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ContextMenu(row.slot);
        // Clear is enabled only when the slot's section has at least one key; Set is enabled for
        // every slot.
        EXPECT_EQ(Form->pmnuClear->isEnabled(), row.clearEnabled);
        EXPECT_TRUE(Form->pmnuSet->isEnabled());
        // Closing the menu lets the next row's right click open it again.
        Form->PopupMenu1->close();
    }
}

TEST_F(SlotCommandsTest, EditorOpensFilledFromTheFile)
{
    Register(1, QStringLiteral("誕生日"), QStringLiteral("2000/4/1 13:5:9"));
    Register(2, QStringLiteral("only comment"), QString());
    Register(3, QString(), QStringLiteral("2001/12/31 23:59:59"));
    // A date without a year takes the current year, and missing seconds become 0.
    Register(4, QString(), QStringLiteral("1/2 3:4"));  // month/day of this year
    Start();

    const struct { const char *name; int slot; const char16_t *comment; const char *date; } cases[] = {
        {"comment and date", 1, u"誕生日", "2000/4/1 13:5:9"},
        {"no date: today", 2, u"only comment", "2024/3/5 0:0:0"},
        {"no comment", 3, u"???", "2001/12/31 23:59:59"},
        {"a date without year: this year", 4, u"???", "2024/1/2 3:4:0"},
        {"not registered", 5, u"???", "2024/3/5 0:0:0"},
    };
    QAction *menuItems[] = {Form->mnuSetTarget_1, Form->mnuSetTarget_2, Form->mnuSetTarget_3,
                                  Form->mnuSetTarget_4, Form->mnuSetTarget_5};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is opened both from the main menu and from the context menu's Set item, and
        // both must fill the editor the same way.
        for (bool fromContextMenu : {false, true}) {
            if (fromContextMenu)
                ContextMenu(c.slot, Form->pmnuSet);
            else
                menuItems[c.slot - 1]->trigger();
            TForm2 *editor = NewestEditor();
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->FTargetNo, c.slot);
            EXPECT_EQ(editor->edComment->text(), QString::fromUtf16(c.comment));
            EXPECT_EQ(EditorDate(editor), QString::fromLatin1(c.date));
            // Deleted without OK, so nothing is written to the file.
            delete editor;
        }
    }
    EXPECT_TRUE(Sink.Recorded.empty());
}

TEST_F(SlotCommandsTest, RegisterChangeAndClearRoundTripThroughTheFile)
{
    Start();
    const QString section = QStringLiteral("Target3");

    // Register through the context menu: the slot is not made active.
    ContextMenu(3, Form->pmnuSet);
    TForm2 *editor = NewestEditor();
    ASSERT_NE(editor, nullptr);
    editor->edComment->setText(QStringLiteral("試験"));
    // Only the year and the hour are changed; month and day stay at today's 3/5, which gives
    // "2030/3/5 9:0:0".
    editor->udYear->SetPosition(2030);
    editor->udHour->SetPosition(9);
    Ok(editor);
    EXPECT_EQ(Ini().ReadString(section, QStringLiteral("Comment"), {}), QStringLiteral("試験"));
    EXPECT_EQ(Ini().ReadString(section, QStringLiteral("Date"), {}), QStringLiteral("2030/3/5 9:0:0"));
    // FSlotComments is indexed from 0, so slot 3 is index 2.
    EXPECT_EQ(Form->FSlotComments[2], QStringLiteral("試験"));
    EXPECT_EQ(Form->FActiveTarget, 0);
    EXPECT_EQ(DownButton(), 0);

    // Make it active, then change it through the main menu: the active
    // copies follow.
    Click(3);
    EXPECT_EQ(Form->FActiveTarget, 3);
    // Slot 3 is now active, so saving its editor must also update FActiveComment and FActiveDate.
    Form->mnuSetTarget_3->trigger();
    editor = NewestEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(EditorDate(editor), QStringLiteral("2030/3/5 9:0:0"));
    editor->edComment->setText(QStringLiteral("本番"));
    // Setting the minute to 30 turns the saved date into "2030/3/5 9:30:0".
    editor->udMin->SetPosition(30);
    Ok(editor);
    EXPECT_EQ(Ini().ReadString(section, QStringLiteral("Date"), {}), QStringLiteral("2030/3/5 9:30:0"));
    EXPECT_EQ(Form->FActiveComment, QStringLiteral("本番"));
    EXPECT_EQ(Form->FActiveDate, QStringLiteral("2030/3/5 9:30:0"));

    // Clear the active slot: its button is released and no slot is active.
    ContextMenu(3, Form->pmnuClear);
    // Clearing deletes the whole section, sets the comment back to NotSet, releases the button and
    // clears AllowAllUp.
    EXPECT_FALSE(Ini().SectionExists(section));
    EXPECT_EQ(Form->FSlotComments[2], NotSet);
    EXPECT_EQ(Form->FActiveTarget, 0);
    EXPECT_EQ(DownButton(), 0);
    EXPECT_FALSE(Button(3)->AllowAllUp());
    EXPECT_TRUE(Sink.Recorded.empty());
}

TEST_F(SlotCommandsTest, ClearingAnotherSlotLeavesTheActiveOneAlone)
{
    Register(1, QStringLiteral("one"), QStringLiteral("2030/1/1 1:1:1"));
    Register(2, QStringLiteral("two"), QStringLiteral("2030/2/2 2:2:2"));
    Ini().WriteInteger(QStringLiteral("Common"), QStringLiteral("ActiveTarget"), 1);
    Start();

    // Slot 2 is cleared while slot 1 stays active; index 1 below is slot 2.
    ContextMenu(2, Form->pmnuClear);

    EXPECT_FALSE(Ini().SectionExists(QStringLiteral("Target2")));
    EXPECT_TRUE(Ini().SectionExists(QStringLiteral("Target1")));
    EXPECT_EQ(Form->FSlotComments[1], NotSet);
    EXPECT_EQ(Form->FActiveTarget, 1);
    EXPECT_EQ(Form->FActiveComment, QStringLiteral("one"));
    EXPECT_EQ(DownButton(), 1);
}

TEST_F(SlotCommandsTest, ClearThatCannotWriteShowsTheErrorAndKeepsTheSlot)
{
    Register(2, QStringLiteral("two"), QStringLiteral("2030/2/2 2:2:2"));
    Ini().WriteInteger(QStringLiteral("Common"), QStringLiteral("ActiveTarget"), 2);
    Start();
    ContextMenu(2);
    ASSERT_TRUE(Form->pmnuClear->isEnabled());
    // Made read-only after the menu has opened, so Clear is still enabled but its write fails.
    MakeIniReadOnly();

    // Clicks the already open menu directly instead of going through ContextMenu, which would
    // right-click again.
    QTest::mouseClick(Form->PopupMenu1, Qt::LeftButton, {},
                      Form->PopupMenu1->actionGeometry(Form->pmnuClear).center());

    // Exactly one message, made of the ini path followed by fixed text; the section, the stored
    // comment and the active button all stay as they were.
    ASSERT_EQ(Sink.Recorded.size(), 1u);
    EXPECT_EQ(Sink.Recorded[0].Text, IniPath() + QStringLiteral(" に書き込めません."));
    EXPECT_TRUE(Ini().SectionExists(QStringLiteral("Target2")));
    EXPECT_EQ(Form->FSlotComments[1], QStringLiteral("two"));
    EXPECT_EQ(Form->FActiveTarget, 2);
    EXPECT_EQ(DownButton(), 2);
}

TEST_F(SlotCommandsTest, TooltipsFollowTheSlotComments)
{
    Register(4, QStringLiteral("old"), QStringLiteral("2030/4/4 4:4:4"));
    Start();
    const struct { const char *name; int slot; const char16_t *comment; const char16_t *tooltip; } cases[] = {
        {"the comment", 1, u"誕生日", u"誕生日"},
        {"an empty comment: none", 2, u"", u""},
        {"the part before a bar", 3, u"before|after", u"before"},
    };
    for (const auto &c : cases) {
        // Each slot is registered through its main-menu action and given the case's comment.
        Form->findChild<QAction *>(QStringLiteral("mnuSetTarget_") + QString::number(c.slot))->trigger();
        TForm2 *editor = NewestEditor();
        ASSERT_NE(editor, nullptr);
        editor->edComment->setText(QString::fromUtf16(c.comment));
        Ok(editor);
    }
    // Clearing slot 4 gives it the same tooltip as slot 5, which was never registered.
    ContextMenu(4, Form->pmnuClear);

    for (const auto &c : cases)
        EXPECT_EQ(ToolTipOf(c.slot), QString::fromUtf16(c.tooltip)) << c.name;
    EXPECT_EQ(ToolTipOf(4), NotSet);
    EXPECT_EQ(ToolTipOf(5), NotSet);
    // The Hint keeps the whole comment, including the part after the bar; only the tooltip is cut
    // at the bar, and an empty comment leaves both empty.
    EXPECT_EQ(Button(2)->Hint(), QString());
    EXPECT_EQ(Button(3)->Hint(), QStringLiteral("before|after"));
    EXPECT_TRUE(Sink.Recorded.empty());
}

TEST_F(SlotCommandsTest, TooltipsShowWhileAnEditorIsTheActiveWindow)
{
    Register(2, QStringLiteral("試験"), QStringLiteral("2030/4/4 4:4:4"));
    Start();
    Form->mnuSetTarget_1->trigger();
    TForm2 *editor = NewestEditor();
    // The editor must be the active window, so the tooltip has to appear on an inactive main
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_FALSE(Form->isActiveWindow());
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    // The pointer rests on button 2; Qt's own tooltip timer does the rest.
    QTest::mouseMove(Form.get(), QPoint(1, 1));
    QTest::mouseMove(Button(2), Button(2)->rect().center());
    // Waits for Qt's own tooltip timer instead of sending a help event.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("試験"));
}

TEST_F(SlotCommandsTest, AHugeCommentStaysWholeInTheEditorAndTheFile)
{
    // Longer than a single-line field holds (and lays out quickly).
    const QString huge = QStringLiteral("試験") + QString(1 << 20, u'x');
    Register(1, huge, QStringLiteral("2030/1/1 0:0:0"));
    Register(2, huge, QStringLiteral("2030/1/1 0:0:0"));
    Start();

    // Left as it is, the comment is written back whole.
    Form->mnuSetTarget_1->trigger();
    TForm2 *editor = NewestEditor();
    ASSERT_NE(editor, nullptr);
    // Comment() returns the full text, while the field itself holds a cut-down copy ending in an
    // ellipsis that fits within maxLength.
    EXPECT_EQ(editor->Comment(), huge);
    EXPECT_LE(editor->edComment->text().size(), editor->edComment->maxLength());
    EXPECT_TRUE(editor->edComment->text().startsWith(QStringLiteral("試験xxx")));
    EXPECT_TRUE(editor->edComment->text().endsWith(u'…'));
    // OK without editing writes back the full comment, not the field's shortened copy.
    Ok(editor);
    EXPECT_EQ(Ini().ReadString(QStringLiteral("Target1"), QStringLiteral("Comment"), QString()), huge);
    EXPECT_EQ(Form->FSlotComments[0], huge);

    // Edited, it is what was typed.
    Form->mnuSetTarget_2->trigger();
    editor = NewestEditor();
    ASSERT_NE(editor, nullptr);
    // Keeping only the first two characters is a real edit, so what was typed is saved.
    editor->edComment->setText(editor->edComment->text().left(2));
    Ok(editor);
    EXPECT_EQ(Ini().ReadString(QStringLiteral("Target2"), QStringLiteral("Comment"), QString()),
              QStringLiteral("試験"));
}

TEST_F(SlotCommandsTest, TwoEditorsForOneSlotAreIndependentAndTheLastOkWins)
{
    Register(1, QStringLiteral("one"), QStringLiteral("2030/1/1 1:1:1"));
    Start();
    Form->mnuSetTarget_1->trigger();
    // Slot 1 gets one editor from the main menu and a second from the context menu, opened while
    // the first is still up.
    TForm2 *first = NewestEditor();
    ContextMenu(1, Form->pmnuSet);
    TForm2 *second = NewestEditor();
    ASSERT_NE(first, second);
    EXPECT_EQ(OpenEditors().size(), 2u);
    EXPECT_EQ(first->edComment->text(), second->edComment->text());
    EXPECT_EQ(EditorDate(first), EditorDate(second));

    first->edComment->setText(QStringLiteral("first"));
    first->udYear->SetPosition(2031);
    second->edComment->setText(QStringLiteral("second"));
    second->udYear->SetPosition(2032);
    // The second editor is saved first; the first editor's later OK overwrites it, so the file
    // ends with "first" and year 2031 with the rest of the date kept.
    Ok(second);
    Ok(first);

    EXPECT_EQ(Ini().ReadString(QStringLiteral("Target1"), QStringLiteral("Comment"), {}), QStringLiteral("first"));
    EXPECT_EQ(Ini().ReadString(QStringLiteral("Target1"), QStringLiteral("Date"), {}), QStringLiteral("2031/1/1 1:1:1"));
    EXPECT_EQ(Form->FSlotComments[0], QStringLiteral("first"));
}

TEST_F(SlotCommandsTest, ADateThatDoesNotConvertIsReportedAndTheEditorCanRepairTheSlot)
{
    // 2001 is not a leap year, so 29 February does not convert.
    Register(2, QStringLiteral("閏年"), QStringLiteral("2001/2/29 0:0:0"));
    Start();

    Form->mnuSetTarget_2->trigger();

    // The failed conversion is reported once, and the editor still opens with the comment and a
    // fallback date of 1999/1/1 0:0:0.
    ASSERT_EQ(Sink.Recorded.size(), 1u);
    EXPECT_EQ(Sink.Recorded[0].Text, QStringLiteral("'2001/2/29 0:0:0' は日付または時刻ではありません."));
    TForm2 *editor = NewestEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->FTargetNo, 2);
    EXPECT_EQ(editor->edComment->text(), QStringLiteral("閏年"));
    EXPECT_EQ(EditorDate(editor), QStringLiteral("1999/1/1 0:0:0"));

    // Changing the month to 3 turns the fallback into a valid date, 1999/3/1, which is saved to
    // the slot.
    editor->udMonth->SetPosition(3);
    Ok(editor);
    EXPECT_EQ(Ini().ReadString(QStringLiteral("Target2"), QStringLiteral("Date"), {}), QStringLiteral("1999/3/1 0:0:0"));
    EXPECT_EQ(Form->FSlotComments[1], QStringLiteral("閏年"));
}

} // namespace
