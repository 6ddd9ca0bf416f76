// The countdown texts of one tick, from the window's fields and the moment:
// the worked examples of every remainder mode and the target line's forms.
#include "app/countdown/Countdown.h"
#include "platform/errors/Exception.h"
#include "support/CountdownTarget.h"

#include <gtest/gtest.h>

namespace {
// Builds an input with an active target: target 1, a fixed comment, the shared target text, and
// the two given modes.
CountdownInput ActiveTarget(int targetMode, int remainderMode)
{
    return {1, QStringLiteral("試験"), TargetText, targetMode, remainderMode};
}

// One moment, with the remainder text expected in each of the four remainder modes.
struct RemainderRow
{
    const char *Name;
    double SecondsLeft;
    const char *Days;                // remainder mode 10
    const char *DaysHours;           // 11
    const char *DaysHoursMinutes;    // 12
    const char *DaysHoursMinutesSeconds;  // 13
};

// The smallest unit shown is counted up and never carries: 2d 23h 59m 30s gives 24 hours and 60
// minutes. Exactly 10 s left shows 11 s. Past the target, the day count can go negative.
const RemainderRow RemainderRows[] = {
    {"2d 5h 30m 10s", 2 * Day + 5 * Hour + 30 * Minute + 10, "3日", "2日 06時間", "2日 05時間 31分",
     "2日 05時間 30分 11秒"},
    {"2d 5h 30m 9.5s", 2 * Day + 5 * Hour + 30 * Minute + 9.5, "3日", "2日 06時間", "2日 05時間 31分",
     "2日 05時間 30分 10秒"},
    {"2d 23h 59m 30s", 2 * Day + 23 * Hour + 59 * Minute + 30, "3日", "2日 24時間", "2日 23時間 60分",
     "2日 23時間 59分 31秒"},
    {"23h 30m", 23 * Hour + 30 * Minute, "1日", "0日 24時間", "0日 23時間 31分", "0日 23時間 30分 01秒"},
    {"10s", 10, "1日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 11秒"},
    {"0.5s", 0.5, "1日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 01秒"},
    {"passed 0.5s", -0.5, "1日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 00秒"},
    {"passed 1.5s", -1.5, "0日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 00秒"},
    {"passed 10s", -10, "0日", "0日 01時間", "0日 00時間 01分", "0日 00時間 00分 09秒"},
    {"passed 1h", -Hour, "0日", "0日 01時間", "0日 00時間 60分", "0日 00時間 59分 59秒"},
    {"passed 1d 2h", -(Day + 2 * Hour), "0日", "-1日 02時間", "-1日 01時間 60分", "-1日 01時間 59分 59秒"},
    {"passed 3d 12h", -(3 * Day + 12 * Hour), "-2日", "-3日 12時間", "-3日 11時間 60分", "-3日 11時間 59分 59秒"},
    {"1000d 0.2s", 1000 * Day + 0.2, "1001日", "1000日 01時間", "1000日 00時間 01分", "1000日 00時間 00分 01秒"},
};
} // namespace

TEST(Countdown, RemainderTextInEveryModeFollowsTheTable)
{
    for (const RemainderRow &row : RemainderRows) {
        const std::pair<int, const char *> modes[] = {{RemainderModeDays, row.Days},
                                                     {RemainderModeHours, row.DaysHours},
                                                     {RemainderModeMinutes, row.DaysHoursMinutes},
                                                     {RemainderModeSeconds, row.DaysHoursMinutesSeconds}};
        for (const auto &[mode, expected] : modes) {
            // The comment target mode keeps the target line fixed, so only the remainder varies
            // across rows.
            const CountdownTexts texts = Countdown(ActiveTarget(TargetModeComment, mode), SecondsBefore(row.SecondsLeft));
            EXPECT_EQ(texts.Remainder, QString::fromUtf8(expected)) << row.Name << ", mode " << mode;
        }
    }
}

TEST(Countdown, TargetLineShowsCommentDateOrDateAndTime)
{
    struct Row
    {
        const char *Name;
        const char *Comment;
        const char *Date;
        int TargetMode;
        const char *TargetLine;
    };
    // Only the comment mode keeps the text as written. Dates and times are zero-padded, and mode
    // 7, which is neither of the first two, falls back to date and time.
    const Row rows[] = {
        {"the comment", "試験", "2000/1/2 3:4:5", TargetModeComment, "試験 まで"},
        {"the date, padded", "試験", "2000/1/2 3:4:5", TargetModeDate, "2000/01/02 まで"},
        {"the date and time, padded", "試験", "2000/1/2 3:4:5", TargetModeDateTime, "2000/01/02 03:04:05 まで"},
        {"another mode: the date and time", "試験", "2000/1/2 3:4:5", 7, "2000/01/02 03:04:05 まで"},
        {"a target before 30 December 1899", "試験", "1800/1/1 6:0:0", TargetModeDateTime,
         "1800/01/01 06:00:00 まで"},
        {"an empty comment", "", "2000/1/2 3:4:5", TargetModeComment, " まで"},
        {"a comment is not a pattern", "yyyy 'hh'", "2000/1/2 3:4:5", TargetModeComment, "yyyy 'hh' まで"},
    };
    for (const Row &row : rows) {
        const CountdownInput input{1, QString::fromUtf8(row.Comment), QString::fromUtf8(row.Date), row.TargetMode,
                                   RemainderModeDays};
        EXPECT_EQ(Countdown(input, Target()).TargetLine, QString::fromUtf8(row.TargetLine)) << row.Name;
    }
}

// With no active target, the date is never read, so even an unreadable one raises no error.
TEST(Countdown, NoActiveTargetGivesTwoEmptyTextsWhateverTheDate)
{
    CountdownInput input = ActiveTarget(TargetModeDateTime, RemainderModeSeconds);
    input.ActiveTarget = 0;
    input.ActiveDate = QStringLiteral("not a date");
    EXPECT_EQ(Countdown(input, Target()), CountdownTexts());
}

// Mode 14 is none of the four remainder modes. The target line is still produced, but the
// remainder is empty.
TEST(Countdown, AnotherRemainderModeGivesAnEmptyRemainder)
{
    const CountdownTexts texts = Countdown(ActiveTarget(TargetModeComment, 14), SecondsBefore(10));
    EXPECT_EQ(texts.TargetLine, QStringLiteral("試験 まで"));
    EXPECT_EQ(texts.Remainder, QString());
}

TEST(Countdown, AnUnreadableDateIsTheConversionErrorWithTheStoredText)
{
    CountdownInput input = ActiveTarget(TargetModeComment, RemainderModeDays);
    // February has no day 31, so the conversion fails, and the error quotes the stored text
    // unchanged.
    input.ActiveDate = QStringLiteral("2000/2/31 0:0:0");
    try {
        Countdown(input, Target());
        ADD_FAILURE() << "converted";
    } catch (const EConvertError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("'2000/2/31 0:0:0' は日付または時刻ではありません"));
    }
}
