/*
 * Drives the main window as a person would, through menus, a button's context menu, typed digits
 * and input-method commits into the editor dialog, then checks the settings file written on close
 * line by line. TypeOver and ComposeOver replace a field's content, and FillAndConfirm fills the
 * editor, presses OK and requires the dialog to be gone afterwards. The session runs with a fixed
 * current time and with message boxes recorded so that none may appear, and the file is read as
 * UTF-8 or, failing that, as CP932.
 */
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/application/TApplication.h"
#include "platform/datetime/DateTimeRoutines.h"
#include "platform/ini/TextCodec.h"
#include "platform/widgets/TPopupMenu.h"
#include "tests/support/EditorWindows.h"
#include "tests/support/FixedNow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RecordingSink.h"

#include <QAction>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Types into a field as a person would: select what is there, type over it.
void TypeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selecting first makes the typed text replace the field's content instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Japanese text arrives from the input method as a committed string.
void ComposeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // An event that carries only a commit string inserts the text in one step, as an input method
    // does when it finishes composing.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

void FillAndConfirm(TForm2 *editor, const QString &comment, const char *year, const char *month,
                    const char *day, const char *hour)
{
    ASSERT_NE(editor, nullptr);
    ComposeOver(editor->edComment, comment);
    TypeOver(editor->edYear, QString::fromLatin1(year));
    TypeOver(editor->edMonth, QString::fromLatin1(month));
    TypeOver(editor->edDay, QString::fromLatin1(day));
    TypeOver(editor->edHour, QString::fromLatin1(hour));
    // QPointer turns null once the dialog is destroyed, so after the deferred deletes run it tells
    // whether OK closed and freed the editor.
    QPointer<TForm2> alive(editor);
    QTest::mouseClick(editor->btnOK, Qt::LeftButton);
    ProcessDeferredDeletes();
    EXPECT_TRUE(alive.isNull());
}

using SettingsExample = MainWindowFixture;

// First start without a file; register slot 1 from the main menu and slot 3
// from its button's context menu, make slot 3 active, choose target mode 1
// and remainder mode 12, and close the window without having moved it.
TEST_F(SettingsExample, APersonsSessionLeavesTheDocumentedFile)
{
    RecordingSink sink(TApplication::MessageBoxSeam());
    FixedNow today(EncodeDate(2024, 3, 5) + EncodeTime(18, 45, 0, 0));
    {
        TForm1 form(nullptr, AppDir());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        form.mnuSetTarget_1->trigger();
        FillAndConfirm(Form2, QStringLiteral("誕生日"), "2000", "4", "1", "0");

        QTest::mouseClick(form.SpeedButtonEx3, Qt::RightButton);
        ASSERT_TRUE(form.PopupMenu1->isVisible());
        // Clicks the centre of the pmnuSet entry's rectangle in the open popup, as a person
        // choosing that entry would.
        QTest::mouseClick(form.PopupMenu1, Qt::LeftButton, {}, form.PopupMenu1->actionGeometry(form.pmnuSet).center());
        FillAndConfirm(Form2, QStringLiteral("試験"), "2000", "1", "2", "9");

        // A left click on slot 3's button makes it the active target, which the file records as
        // ActiveTarget=3.
        QTest::mouseClick(form.SpeedButtonEx3, Qt::LeftButton);
        form.mnuView_target_mode1->trigger();
        form.mnuView_remainder_mode2->trigger();
        EXPECT_TRUE(form.close());
    }
    // Any message box during the session, a write error among them, fails the test.
    EXPECT_TRUE(sink.Recorded.empty());

    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    bool utf8 = false;
    // Decode reports through the flag whether the bytes were valid UTF-8; otherwise the same bytes
    // are read as CP932, so a file in either encoding passes.
    QString text = TextCodec(TextEncoding::Utf8).Decode(bytes, &utf8);
    if (!utf8)
        text = TextCodec(TextEncoding::Cp932).Decode(bytes);
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();  // the last line's end
    const QStringList expected = {
        QStringLiteral("[Target1]"),
        QStringLiteral("Comment=誕生日"),
        QStringLiteral("Date=2000/4/1 0:0:0"),
        QStringLiteral("[Target3]"),
        QStringLiteral("Comment=試験"),
        QStringLiteral("Date=2000/1/2 9:0:0"),
        QStringLiteral("[Window]"),
        QStringLiteral("Top=150"),
        QStringLiteral("Left=200"),
        QStringLiteral("Height=150"),
        QStringLiteral("Width=210"),
        QStringLiteral("MenuHide=0"),
        QStringLiteral("[Common]"),
        QStringLiteral("ActiveTarget=3"),
        QStringLiteral("TargetMode=1"),
        QStringLiteral("RemainderMode=12"),
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
