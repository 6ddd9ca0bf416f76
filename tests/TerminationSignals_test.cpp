// Termination signals close the main window the normal way, which saves it.
#include "platform/TerminationSignals.h"
#include "support/MainWindowFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>

using TerminationSignalsTest = MainWindowFixture;

TEST_F(TerminationSignalsTest, EachSignalClosesTheWindowWhichSavesItsState)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        QFile::remove(IniPath());
        const auto form = OpenForm();
        form->show();
        TerminationSignals termination(form.get());
        QSignalSpy received(&termination, &TerminationSignals::Received);

        ASSERT_EQ(std::raise(signalNumber), 0);
        QTRY_COMPARE(received.count(), 1);
        EXPECT_EQ(received[0][0].toInt(), signalNumber);
        EXPECT_FALSE(form->isVisible()) << signalNumber;
        EXPECT_EQ(IniLines().size(), 10) << signalNumber;
    }
}

TEST_F(TerminationSignalsTest, PreviousHandlingReturnsWhenRemoved)
{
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
