/*
 * Tests the application's error reporting and its hint event. Each error test puts a RecordingSink
 * on TApplication::MessageBoxSeam, so message boxes are captured instead of shown. The tests check
 * MessageWithFullStop's punctuation rule, the caption, icon and text ShowException produces, and
 * that Guard keeps a throwing timer handler from stopping the event loop. The last test checks
 * that SetHint raises OnHint only when the text changes.
 */
#include "platform/application/TApplication.h"
#include "platform/errors/Exception.h"
#include "tests/support/RecordingSink.h"

#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(MessageWithFullStop, AppendsUnlessEmptyOrEndingAtOrBelowFullStop)
{
    // '!' (0x21) and space (0x20) are at or below '.' (0x2E), so they get no stop. '/' (0x2F) and
    // a non-ASCII final character are above it, so they get one.
    const struct { const char16_t *in; const char16_t *out; } cases[] = {
        {u"", u""},
        {u"abc", u"abc."},
        {u"abc.", u"abc."},
        {u"abc!", u"abc!"},
        {u"abc ", u"abc "},
        {u"abc/", u"abc/."},
        {u"/x/Vespera.ini に書き込めません", u"/x/Vespera.ini に書き込めません."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageWithFullStop(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

TEST(ErrorDisplay, ShowsTitleErrorIconAndMessage)
{
    RecordingSink sink(TApplication::MessageBoxSeam());
    ShowException(EConvertError(QStringLiteral("'x' は日付または時刻ではありません")));
    ASSERT_EQ(sink.Recorded.size(), 1u);
    EXPECT_EQ(sink.Recorded[0].Caption, QStringLiteral("Vespera"));
    EXPECT_EQ(sink.Recorded[0].BoxIcon, MessageBoxRequest::Icon::Error);
    EXPECT_EQ(sink.Recorded[0].Text, QStringLiteral("'x' は日付または時刻ではありません."));
}

TEST(ErrorDisplay, GuardedHandlerReportsAndTheLoopGoesOn)
{
    RecordingSink sink(TApplication::MessageBoxSeam());
    int ticks = 0;
    QTimer timer;
    // Guard turns each exception into a reported message box instead of letting it leave the slot.
    QObject::connect(&timer, &QTimer::timeout, Guard([&] {
        ++ticks;
        throw std::runtime_error("boom");
    }));
    timer.start(1);
    // Waiting for a second tick shows the timer still fires after the first throw.
    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 2; }));
    timer.stop();
    // The timer can fire again before stop(), so only a lower bound is checked.
    EXPECT_GE(sink.Recorded.size(), 2u);
    EXPECT_EQ(sink.Recorded[0].Text, QStringLiteral("boom."));
}

TEST(HintEvent, RaisedOnlyWhenTheTextChanges)
{
    TApplication *app = Application();
    ASSERT_NE(app, nullptr);
    int raised = 0;
    // Repeating "a" raises nothing. Only "a" and then "b" count, because the handler is cleared
    // before the final change.
    app->OnHint = [&](QObject *) { ++raised; };
    app->SetHint(QStringLiteral("a"));
    app->SetHint(QStringLiteral("a"));
    app->SetHint(QStringLiteral("b"));
    app->OnHint = nullptr;
    app->SetHint(QString());
    EXPECT_EQ(raised, 2);
}
