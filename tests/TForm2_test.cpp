/*
 * Tests TForm2, the editor for one target slot's comment and date, against a real TForm1 on a
 * temporary Vespera.ini. The fixture opens the main window before each test and records message
 * boxes through TApplication's seam. It deletes the editors and then the window afterwards.
 * Editors are heap objects that delete themselves on close, so tests hold QPointers and flush
 * deferred deletes to tell whether an action destroyed the editor. OK writes Comment and then Date
 * into Target<slot> and updates the main window's slot comments, and also its active comment and
 * date when that slot is active. A failed write instead shows an error and changes nothing.
 */
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "platform/application/TApplication.h"
#include "platform/ini/TIniFile.h"
#include "platform/widgets/TUpDown.h"
#include "tests/support/EditorWindows.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RecordingSink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A real main window on a temporary Vespera.ini, and editors opened on it.
class TForm2Test : public MainWindowFixture
{
protected:
    // The ASSERT stops the test if the temporary directory could not be made. The main window is
    // opened before any editor, because OK updates that window's fields.
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        Form = OpenForm();
    }

    void TearDown() override
    {
        // Editors are deleted first and the main window second.
        DeleteEditors();
        Form.reset();
    }

    // Builds a TIniFile on the fixture's path for each check.
    TIniFile Ini() const { return TIniFile(IniPath()); }

    // An editor for the slot, shown and active, as SetTarget leaves it.
    TForm2 *OpenEditor(int slot)
    {
        // The editor has no parent. Its WA_DeleteOnClose attribute, checked in the first test,
        // makes closing it free it.
        auto *editor = new TForm2;
        editor->show();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        // Any int can be set as the slot, including 0, 6 and -1, which
        // OkWithoutAValidSlotWritesNothingAndCloses uses.
        editor->FTargetNo = slot;
        return editor;
    }

    static bool IsDestroyed(const QPointer<TForm2> &editor)
    {
        // Deleting on close goes through deleteLater, so the editor is gone only after deferred
        // deletes run. Then the QPointer reads null.
        ProcessDeferredDeletes();
        return editor.isNull();
    }

    // Built anew for each test. Each message box request shows up in Sink.Recorded, and the tests
    // expect exactly one box or none.
    RecordingSink<MessageBoxRequest> Sink{TApplication::MessageBoxSeam()};
    std::unique_ptr<TForm1> Form;
};

// A stack editor built without OpenEditor. Equal minimum and maximum sizes fix it at 268×194, and
// it is a parentless top-level window with only a close button. Its slot starts at 0.
TEST_F(TForm2Test, HasTheDialogsCompositionAndInitialValues)
{
    TForm2 editor;
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("指定日の設定"));
    EXPECT_EQ(editor.minimumSize(), QSize(268, 194));
    EXPECT_EQ(editor.maximumSize(), QSize(268, 194));
    EXPECT_TRUE(editor.isWindow());
    EXPECT_EQ(editor.parentWidget(), nullptr);
    const Qt::WindowFlags flags = editor.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(editor.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(editor.font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(editor.font().pixelSize(), 12);
    EXPECT_EQ(editor.FTargetNo, 0);

    // Each edit's initial text equals its up-down's minimum: year 1999, month and day 1, time
    // fields 0.
    const struct { const char *name; QRect geometry; const char16_t *text; } widgets[] = {
        {"Label1", {8, 20, 57, 17}, u"コメント："},
        {"Label2", {8, 56, 25, 17}, u"年："},
        {"Label3", {8, 84, 25, 17}, u"月："},
        {"Label4", {8, 112, 25, 17}, u"日："},
        {"Label5", {140, 56, 25, 17}, u"時："},
        {"Label6", {140, 84, 25, 17}, u"分："},
        {"Label7", {140, 112, 25, 17}, u"秒："},
        {"edComment", {68, 16, 189, 24}, u""},
        {"edYear", {36, 52, 73, 24}, u"1999"},
        {"edMonth", {36, 80, 73, 24}, u"1"},
        {"edDay", {36, 108, 73, 24}, u"1"},
        {"edHour", {168, 52, 73, 24}, u"0"},
        {"edMin", {168, 80, 73, 24}, u"0"},
        {"edSec", {168, 108, 73, 24}, u"0"},
        {"btnOK", {52, 152, 73, 29}, u"OK"},
        {"btnCancel", {152, 152, 73, 29}, u"ｷｬﾝｾﾙ"},
    };
    for (const auto &w : widgets) {
        SCOPED_TRACE(w.name);
        auto *widget = editor.findChild<QWidget *>(QString::fromLatin1(w.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), w.geometry);
        QString text;
        // The text is read through whichever of the three widget classes matches. Any other class
        // leaves it empty, so the check would fail against a non-empty expectation.
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            text = edit->text();
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            text = button->text();
        EXPECT_EQ(text, QString::fromUtf16(w.text));
        // Labels and edits use 16-pixel text, while the buttons keep the window's 12.
        if (!qobject_cast<QPushButton *>(widget)) {
            EXPECT_EQ(widget->font().pixelSize(), 16);
        }
    }

    // Each up-down sits flush right of its edit: the year field at x=36 with width 73 puts udYear
    // at x=109, and 168+73 gives 241 for the time column. Only the month up-down has Thousands on.
    const struct { const char *name; QLineEdit *associate; QPoint position; int min, max; bool thousands; } upDowns[] = {
        {"udYear", editor.edYear, {109, 52}, 1999, 3000, false},
        {"udMonth", editor.edMonth, {109, 80}, 1, 12, true},
        {"udDay", editor.edDay, {109, 108}, 1, 31, false},
        {"udHour", editor.edHour, {241, 52}, 0, 23, false},
        {"udMin", editor.edMin, {241, 80}, 0, 59, false},
        {"udSec", editor.edSec, {241, 108}, 0, 59, false},
    };
    for (const auto &u : upDowns) {
        SCOPED_TRACE(u.name);
        auto *upDown = editor.findChild<TUpDown *>(QString::fromLatin1(u.name));
        ASSERT_NE(upDown, nullptr);
        EXPECT_EQ(upDown->Associate(), u.associate);
        EXPECT_EQ(upDown->geometry(), QRect(u.position, QSize(15, 24)));
        EXPECT_EQ(upDown->Min(), u.min);
        EXPECT_EQ(upDown->Max(), u.max);
        EXPECT_EQ(upDown->Position(), u.min);
        EXPECT_TRUE(upDown->Wrap());
        EXPECT_EQ(upDown->Thousands(), u.thousands);
        EXPECT_TRUE(upDown->ArrowKeys());
        // NoFocus keeps the up-downs out of the tab chain, which the next test walks field by
        // field.
        EXPECT_EQ(upDown->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(TForm2Test, OpensCentredWithTheFocusInTheCommentAndTabsThroughTheFields)
{
    TForm2 *editor = OpenEditor(1);
    const QScreen *screen = editor->screen();
    ASSERT_NE(screen, nullptr);
    // The frame's centre may be off the screen's available centre by at most 2 pixels in total,
    // which allows for rounding in the centring.
    EXPECT_LE((editor->frameGeometry().center() - screen->availableGeometry().center()).manhattanLength(), 2);

    // The list ends back at edComment, so ten entries prove the chain wraps around after
    // btnCancel.
    const QWidget *order[] = {editor->edComment, editor->edYear, editor->edMonth, editor->edDay,
                              editor->edHour,    editor->edMin,  editor->edSec,   editor->btnOK,
                              editor->btnCancel, editor->edComment};
    EXPECT_EQ(QApplication::focusWidget(), order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after tab " << i;
    }
    // The i-- > 0 test runs the body with i from 8 down to 0. Starting from order[9], which is
    // edComment again, each backtab must land on order[i].
    for (std::size_t i = std::size(order) - 1; i-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "back to " << i;
    }
}

// Triggering the real menu opens the editor already filled from Target1, and the global Form2
// points to it. Focus that arrives by keyboard selects the whole field, so typing replaces it.
TEST_F(TForm2Test, AFieldTakingTheFocusFromTheKeyboardHasItsTextSelected)
{
    WriteIni("[Target1]\nComment=Exam\nDate=2030/5/6 7:8:9\n");
    Form->mnuSetTarget_1->trigger();  // opened and filled as the menu does
    TForm2 *editor = Form2;
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    ASSERT_EQ(editor->focusWidget(), editor->edComment);
    EXPECT_EQ(editor->edComment->selectedText(), QStringLiteral("Exam"));
    // The four typed keys overwrite the selected "Exam".
    QTest::keyClicks(editor->edComment, QStringLiteral("Test"));
    EXPECT_EQ(editor->edComment->text(), QStringLiteral("Test"));  // typing replaced it

    QTest::keyClick(editor->edComment, Qt::Key_Tab);
    EXPECT_EQ(editor->edYear->selectedText(), QStringLiteral("2030"));
    QTest::keyClick(editor->edYear, Qt::Key_Backtab);
    EXPECT_EQ(editor->edComment->selectedText(), QStringLiteral("Test"));

    // A click puts the caret where it lands; coming back to the window keeps
    // the field as it was left.
    QTest::mouseClick(editor->edMonth, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), editor->edMonth);
    EXPECT_FALSE(editor->edMonth->hasSelectedText());
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_EQ(QApplication::focusWidget(), editor->edMonth);
    EXPECT_FALSE(editor->edMonth->hasSelectedText());
}

// The focus entry is a pointer to a TForm2 button member; when it is null, focus stays in
// edComment after typing. Return or keypad Enter outside OK closes without writing, as Cancel
// does. Return or Space on OK saves, and Escape neither closes nor writes.
TEST_F(TForm2Test, EnterClicksCancelUnlessOkHasTheFocusAndEscapeDoesNothing)
{
    const struct { const char *name; int key; QPushButton *TForm2::*focus; bool closes; bool writes; } cases[] = {
        {"Enter in the comment", Qt::Key_Return, nullptr, true, false},
        {"keypad Enter in the comment", Qt::Key_Enter, nullptr, true, false},
        {"Enter on Cancel", Qt::Key_Return, &TForm2::btnCancel, true, false},
        {"Enter on OK", Qt::Key_Return, &TForm2::btnOK, true, true},
        {"Space on OK", Qt::Key_Space, &TForm2::btnOK, true, true},
        {"Escape", Qt::Key_Escape, nullptr, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first means SectionExists reflects only this case.
        QFile::remove(IniPath());
        TForm2 *editor = OpenEditor(2);
        QPointer<TForm2> alive(editor);
        // Typing gives the editor content, so a save would create the Target2 section.
        QTest::keyClicks(editor->edComment, QStringLiteral("x"));
        if (c.focus)
            (editor->*c.focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.key));
        EXPECT_EQ(IsDestroyed(alive), c.closes);
        EXPECT_EQ(Ini().SectionExists(QStringLiteral("Target2")), c.writes);
        // Deletes the editor the Escape case left open. For closed editors the QPointer is null
        // and the delete does nothing.
        delete alive.data();
    }
}

// At each maximum Up wraps to the minimum, and at each minimum Down wraps to the maximum. The last
// row steps 2024 to 2025 with no separator, since Thousands is off for the year.
TEST_F(TForm2Test, ArrowKeysInTheFieldsWrapAtBothEnds)
{
    TForm2 *editor = OpenEditor(1);
    const struct { QLineEdit *edit; TUpDown *upDown; int from; Qt::Key key; const char *to; } cases[] = {
        {editor->edYear, editor->udYear, 3000, Qt::Key_Up, "1999"},
        {editor->edYear, editor->udYear, 1999, Qt::Key_Down, "3000"},
        {editor->edMonth, editor->udMonth, 12, Qt::Key_Up, "1"},
        {editor->edMonth, editor->udMonth, 1, Qt::Key_Down, "12"},
        {editor->edDay, editor->udDay, 31, Qt::Key_Up, "1"},
        {editor->edDay, editor->udDay, 1, Qt::Key_Down, "31"},
        {editor->edHour, editor->udHour, 23, Qt::Key_Up, "0"},
        {editor->edHour, editor->udHour, 0, Qt::Key_Down, "23"},
        {editor->edMin, editor->udMin, 59, Qt::Key_Up, "0"},
        {editor->edSec, editor->udSec, 59, Qt::Key_Up, "0"},
        {editor->edSec, editor->udSec, 0, Qt::Key_Down, "59"},
        {editor->edYear, editor->udYear, 2024, Qt::Key_Up, "2025"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString() + " from " + std::to_string(c.from));
        c.upDown->SetPosition(c.from);
        // SetPosition also writes the associated edit's text.
        EXPECT_EQ(c.edit->text(), QString::number(c.from));
        // The arrow key is sent to the focused edit, and the up-down then steps it.
        c.edit->setFocus();
        QTest::keyClick(c.edit, c.key);
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.to));
    }
}

TEST_F(TForm2Test, OkWritesTheFieldsAsTheyStandAndUpdatesTheMainWindow)
{
    // The saved date is year/month/day hour:min:sec with no padding. The month and seconds left at
    // 1 and 0 give "2000/1/5 7:3:0". The second case shows that a typed "02000" is saved as
    // written, not as the up-down's number.
    const struct { const char *name; const char *year; int activeSlot; const char *date; } cases[] = {
        {"stepped year, active slot", nullptr, 3, "2000/1/5 7:3:0"},
        {"typed year with a leading zero, other slot active", "02000", 1, "02000/1/5 7:3:0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, so the read-back sees only this OK's write.
        QFile::remove(IniPath());
        Form->FActiveTarget = c.activeSlot;
        Form->FActiveComment = QStringLiteral("old");
        Form->FActiveDate = QStringLiteral("2001/1/1 0:0:0");
        TForm2 *editor = OpenEditor(3);
        QPointer<TForm2> alive(editor);
        editor->edComment->setText(QStringLiteral("試験 exam"));
        editor->udYear->SetPosition(2000);
        editor->udDay->SetPosition(5);
        editor->udHour->SetPosition(7);
        editor->udMin->SetPosition(3);
        if (c.year) {
            // Clearing and typing changes the edit's text directly, so the saved year comes from
            // the field's text.
            editor->edYear->clear();
            QTest::keyClicks(editor->edYear, QString::fromLatin1(c.year));
        }
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);

        EXPECT_TRUE(IsDestroyed(alive));
        EXPECT_EQ(Ini().ReadString(QStringLiteral("Target3"), QStringLiteral("Comment"), {}), QStringLiteral("試験 exam"));
        EXPECT_EQ(Ini().ReadString(QStringLiteral("Target3"), QStringLiteral("Date"), {}), QString::fromLatin1(c.date));
        // Slot 3 is index 2. The active comment and date change only when slot 3 is the active
        // one, and the active slot number itself never changes.
        EXPECT_EQ(Form->FSlotComments[2], QStringLiteral("試験 exam"));
        const bool active = c.activeSlot == 3;
        EXPECT_EQ(Form->FActiveComment, active ? QStringLiteral("試験 exam") : QStringLiteral("old"));
        EXPECT_EQ(Form->FActiveDate, active ? QString::fromLatin1(c.date) : QStringLiteral("2001/1/1 0:0:0"));
        EXPECT_EQ(Form->FActiveTarget, c.activeSlot);
        EXPECT_TRUE(Sink.Recorded.empty());
    }

    // Comment is written before Date.
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_LT(content.indexOf("Comment="), content.indexOf("Date="));
}

// The directory sits where the ini file should be, so OK's write fails. The editor stays open with
// its text, and the main window's slot and active comments are left unchanged.
TEST_F(TForm2Test, OkThatCannotWriteShowsTheErrorAndKeepsTheEditorAndTheMainWindowAsTheyWere)
{
    // A directory in the file's place cannot be written, even by root.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("Vespera.ini")));
    Form->FActiveTarget = 2;
    Form->FActiveComment = QStringLiteral("old");
    const QString before = Form->FSlotComments[1];
    TForm2 *editor = OpenEditor(2);
    QPointer<TForm2> alive(editor);
    editor->edComment->setText(QStringLiteral("new"));

    QTest::mouseClick(editor->btnOK, Qt::LeftButton);

    ASSERT_EQ(Sink.Recorded.size(), 1u);
    EXPECT_EQ(Sink.Recorded[0].Text, IniPath() + QStringLiteral(" に書き込めません."));
    EXPECT_FALSE(IsDestroyed(alive));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->edComment->text(), QStringLiteral("new"));
    // FSlotComments[1] is slot 2's comment.
    EXPECT_EQ(Form->FSlotComments[1], before);
    EXPECT_EQ(Form->FActiveComment, QStringLiteral("old"));
}

// Slots outside 1 to 5 make OK close the editor without creating the file.
TEST_F(TForm2Test, OkWithoutAValidSlotWritesNothingAndCloses)
{
    for (int slot : {0, 6, -1}) {
        SCOPED_TRACE(slot);
        TForm2 *editor = OpenEditor(slot);
        QPointer<TForm2> alive(editor);
        QTest::mouseClick(editor->btnOK, Qt::LeftButton);
        EXPECT_TRUE(IsDestroyed(alive));
        EXPECT_FALSE(QFile::exists(IniPath()));
    }
}

// The editor itself keeps Form2 on the newest live instance, since OpenEditor never assigns it.
// Closing an older editor leaves Form2 alone, and closing the last one clears it. Cancel writes
// nothing, so no file appears.
TEST_F(TForm2Test, EveryCloseDestroysTheEditorAndForm2FollowsTheNewestLiveEditor)
{
    TForm2 *first = OpenEditor(1);
    QPointer<TForm2> firstAlive(first);
    EXPECT_EQ(Form2, first);
    TForm2 *second = OpenEditor(1);
    QPointer<TForm2> secondAlive(second);
    EXPECT_EQ(Form2, second);

    // Closing an older editor leaves Form2 on the newest one.
    first->close();
    EXPECT_TRUE(IsDestroyed(firstAlive));
    EXPECT_EQ(Form2, second);

    QTest::mouseClick(second->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(IsDestroyed(secondAlive));
    EXPECT_EQ(Form2, nullptr);
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(TForm2Test, ClosingTheMainWindowEndsTheProgramAndOpenEditorsGoWithoutWriting)
{
    Form->show();
    TForm2 *editor = OpenEditor(1);
    QPointer<TForm2> alive(editor);
    editor->edComment->setText(QStringLiteral("unsaved"));

    // The zero-delay timer runs the close only once exec has started the event loop.
    QTimer::singleShot(0, Form.get(), [this] { Form->close(); });
    QTimer safety;  // ends a loop that the close failed to end
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, qApp, &QCoreApplication::quit);
    safety.start(10000);
    // Closing the main window must end this loop with exit code 0. The open editor must be
    // destroyed without writing its unsaved comment, while the main window's close still writes
    // [Common].
    const int exitCode = QApplication::exec();

    // The safety timer still running proves the loop ended through the close, not after the
    // 10-second fallback quit it.
    EXPECT_TRUE(safety.isActive());
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(Ini().SectionExists(QStringLiteral("Common")));
    EXPECT_FALSE(Ini().SectionExists(QStringLiteral("Target1")));
}

} // namespace
