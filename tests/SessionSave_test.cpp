// The desktop session's save request writes what closing writes, and the
// clock goes on running.
#include "app/SessionSave.h"
#include "platform/application/TApplication.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingSink.h"

#include <QCoreApplication>
#include <QTest>

using SessionSaveTest = MainWindowFixture;

TEST_F(SessionSaveTest, WritesTheClosingKeysAndKeepsTheWindowRunning)
{
    WriteIni("[Target2]\nComment=試験\nDate=2099/1/2 9:0:0\n[Common]\nActiveTarget=2\n");
    const auto form = OpenForm();
    form->Timer1->start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->FRemainderMode = 13;

    // The request comes in the running event loop, which must go on: only
    // the test's own exit code may end it.
    QTimer::singleShot(0, form.get(), [&form] { SaveForSession(*form); });
    QTimer::singleShot(200, form.get(), [] { QCoreApplication::exit(42); });
    EXPECT_EQ(QCoreApplication::exec(), 42);

    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(IniLines(), (QStringList{"[Target2]", "Comment=試験", "Date=2099/1/2 9:0:0", "[Common]",
                                       "ActiveTarget=2", "TargetMode=0", "RemainderMode=13", "[Window]", "Top=150",
                                       "Left=200", "Height=150", "Width=210", "MenuHide=0"}));

    // The window still closes (and saves) as usual afterwards.
    form->FTargetMode = 1;
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(IniLines().contains(QStringLiteral("TargetMode=1")));
}

TEST_F(SessionSaveTest, AFileThatCannotBeWrittenShowsTheClosingErrorAndTheWindowStays)
{
    WriteIni("[Window]\nTop=10\n");
    MakeIniReadOnly();
    RecordingSink boxes(TApplication::MessageBoxSeam());
    const auto form = OpenForm();
    form->show();

    SaveForSession(*form);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(boxes.Recorded.size(), 1u);
    EXPECT_EQ(boxes.Recorded[0].Text, IniPath() + QStringLiteral(" に書き込めません."));
    EXPECT_EQ(boxes.Recorded[0].BoxIcon, MessageBoxRequest::Icon::Error);
    EXPECT_EQ(IniLines(), (QStringList{"[Window]", "Top=10"}));
}
