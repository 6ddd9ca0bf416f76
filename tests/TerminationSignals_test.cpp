// Termination signals close the main window the normal way, which saves it.
#include "platform/application/TApplication.h"
#include "platform/application/TerminationSignals.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingSink.h"

#include <QEventLoop>

#include <QSignalSpy>
#include <QTest>
#include <csignal>

using TerminationSignalsTest = MainWindowFixture;

// Each round removes the settings file and opens a fresh form, so every signal is checked against
// a save of its own.
TEST_F(TerminationSignalsTest, EachSignalClosesTheWindowWhichSavesItsState)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        QFile::remove(IniPath());
        const auto form = OpenForm();
        form->show();
        // Lives only for this round: it takes over the signal while it exists, and the previous
        // handling comes back when it is destroyed (see the last test).
        TerminationSignals termination(form.get());
        QSignalSpy received(&termination, &TerminationSignals::Received);

        // std::raise returns 0 on success, but Received is only seen once the event loop runs,
        // hence the qWaitFor, which processes events while it polls.
        ASSERT_EQ(std::raise(signalNumber), 0);
        ASSERT_TRUE(QTest::qWaitFor([&received] { return received.count() == 1; })) << signalNumber;
        // Received carries the signal number as its first argument.
        EXPECT_EQ(received[0][0].toInt(), signalNumber);
        EXPECT_FALSE(form->isVisible()) << signalNumber;
        // Ten lines is the full file a close writes; ExitSavesWhatTheCloseBoxSaves expects the
        // same count.
        EXPECT_EQ(IniLines().size(), 10) << signalNumber;
    }
}

TEST_F(TerminationSignalsTest, AWindowThatCannotSaveStaysForOneSignalAndTheNextEndsTheProgram)
{
    WriteIni("[Window]\nTop=1\n");
    // The file exists but cannot be written, so the save that closing performs fails.
    MakeIniReadOnly();
    RecordingSink errors(TApplication::MessageBoxSeam());
    const auto form = OpenForm();
    form->show();
    TerminationSignals termination(form.get());
    QSignalSpy received(&termination, &TerminationSignals::Received);

    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&received] { return received.count() == 1; }));
    // The failed save refuses the close, so the window stays open after the first signal.
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(errors.Recorded.size(), 1u);
    EXPECT_EQ(errors.Recorded[0].Text, IniPath() + QStringLiteral(" に書き込めません."));

    // The second signal quits every running event loop, this one included.
    QEventLoop loop;
    // The signal is raised from inside the loop; the 5 s timer exits with 1, so exec returns 0
    // only if the signal ended the loop.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    EXPECT_EQ(loop.exec(), 0);
    // Still one error: the second signal ends the program without another save attempt.
    EXPECT_EQ(errors.Recorded.size(), 1u);
    EXPECT_EQ(IniLines(), QStringList({QStringLiteral("[Window]"), QStringLiteral("Top=1")}));
}

TEST_F(TerminationSignalsTest, ASecondSignalWhileTheErrorBoxIsOpenEndsTheProgram)
{
    WriteIni("[Window]\nTop=1\n");
    MakeIniReadOnly();
    // The error box, as a modal box is: a nested event loop that runs until
    // the box is closed (here: only by the program ending, or a time-out).
    int boxes = 0;
    // For this test's scope, showing an error runs this nested loop, which raises the second
    // signal while the box is still open.
    const ScopedReplacement errorBox(TApplication::MessageBoxSeam(), [&boxes](const MessageBoxRequest &) {
        ++boxes;
        QEventLoop box;
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QTimer::singleShot(5000, &box, [&box] { box.exit(1); });
        box.exec();
    });
    const auto form = OpenForm();
    form->show();
    TerminationSignals termination(form.get());

    QEventLoop program;
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, &program, [&program] { program.exit(1); });
    // The outer loop ending with 0 shows the quit reached past the nested box loop as well.
    EXPECT_EQ(program.exec(), 0);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(IniLines(), QStringList({QStringLiteral("[Window]"), QStringLiteral("Top=1")}));
}

TEST_F(TerminationSignalsTest, PreviousHandlingReturnsWhenRemoved)
{
    // A null new action makes sigaction only read the current handling.
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        QWidget window;
        TerminationSignals termination(&window);
        struct sigaction during {};
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}
