/*
 * Tests the date arithmetic, where a moment is a double counting days from 1899/12/30 and its
 * fraction is the time of day. Encoding is checked against known day numbers and must throw
 * EConvertError on impossible dates. Decoding rounds to the millisecond with ties to even, and a
 * time that rounds up to midnight carries into the date. Values outside years 1..9999, or not
 * finite, decode to zeros. The rest covers Now() with an injected clock, round trips through text,
 * and the Gregorian calendar.
 */
#include "platform/datetime/DateTimeRoutines.h"
#include "platform/errors/Exception.h"
#include "tests/support/FixedNow.h"

#include <QDateTime>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>

namespace {

constexpr double MsPerDay = 86400000.0;

// Returns the decoded date as a tuple, so whole dates can be compared and printed at once.
std::tuple<int, int, int> Date(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return {y, m, d};
}

std::tuple<int, int, int, int> Time(TDateTime value)
{
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    return {h, m, s, ms};
}

} // namespace

TEST(EncodeDate, CountsDaysFrom18991230)
{
    // For example, 2000/1/1 is 36526 days after 1899/12/30, and dates before that day are
    // negative. Each case is also decoded back.
    const struct { int y, m, d; double days; } cases[] = {
        {1899, 12, 30, 0},  {1899, 12, 29, -1},     {1900, 3, 1, 61},  {2000, 1, 1, 36526},
        {1800, 1, 1, -36522}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << '/' << c.m << '/' << c.d;
        EXPECT_EQ(Date(c.days), (std::tuple{c.y, c.m, c.d}));
    }
    for (const auto &bad : {std::tuple{2000, 2, 30}, std::tuple{0, 1, 1}, std::tuple{10000, 1, 1},
                            std::tuple{2000, 13, 1}})
        EXPECT_THROW(EncodeDate(std::get<0>(bad), std::get<1>(bad), std::get<2>(bad)), EConvertError);
}

TEST(CombineDateTime, TimeOfDayTakesTheSignOfTheDay)
{
    // 1800/1/1 is day -36522, and 6:00 is 0.25. The time takes the sign of the day, so the result
    // is -36522.25, not -36521.75.
    EXPECT_EQ(CombineDateTime(EncodeDate(1800, 1, 1), EncodeTime(6, 0, 0, 0)), -36522.25);
    EXPECT_EQ(CombineDateTime(0, 0.5), 0.5);
    EXPECT_EQ(CombineDateTime(1, 0.5), 1.5);
    EXPECT_EQ(CombineDateTime(-1, 0.5), -1.5);
}

TEST(DecodeDate, TakesTheWholePartTowardZeroAndFollowsTheRoundedTime)
{
    const double justBeforeMidnight = (MsPerDay - 0.4) / MsPerDay;  // rounds to 24:00:00.000
    // -1.75 truncates toward zero to day -1, which is 1899/12/29. For a negative value, a time
    // that rounds up to midnight moves the day one step toward zero: -2 minus justBeforeMidnight
    // gives day -1, not -3.
    const struct { double value; std::tuple<int, int, int> date; } cases[] = {
        {-0.5, {1899, 12, 30}},
        {-1.75, {1899, 12, 29}},
        {36526.999, {2000, 1, 1}},
        {36526 + justBeforeMidnight, {2000, 1, 2}},
        {-1 - justBeforeMidnight, {1899, 12, 30}},
        {-2 - justBeforeMidnight, {1899, 12, 29}},
        {2958465.5, {9999, 12, 31}},
        // Outside years 1..9999 and for values that are not finite: all 0.
        {2958466, {0, 0, 0}},
        {-693594, {0, 0, 0}},
        {1e300, {0, 0, 0}},
        {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0}},
        {-std::numeric_limits<double>::infinity(), {0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Date(c.value), c.date) << c.value;
}

TEST(DecodeTime, RoundsToTheMillisecondWithTiesToEvenAndUsesTheAbsoluteValue)
{
    // m/2048 day with m odd is exactly m * 42187.5 ms, a tie.
    const struct { double value; std::tuple<int, int, int, int> time; } cases[] = {
        {0.25, {6, 0, 0, 0}},
        {-36522.25, {6, 0, 0, 0}},
        {1.0 / 2048, {0, 0, 42, 188}},   // 42187.5 -> 42188
        {3.0 / 2048, {0, 2, 6, 562}},    // 126562.5 -> 126562
        {-3.0 / 2048, {0, 2, 6, 562}},
        {EncodeTime(23, 59, 59, 999), {23, 59, 59, 999}},
        {2 + (MsPerDay - 0.4) / MsPerDay, {0, 0, 0, 0}},  // wraps at midnight
        {9999.6 / MsPerDay, {0, 0, 10, 0}},
        {-(1 + (2 * 3600 - 1) / 86400.0), {1, 59, 59, 0}},  // a duration a day and 2 h past, less 1 s
        {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0}},
        {std::numeric_limits<double>::infinity(), {0, 0, 0, 0}},
        {1e308, {0, 0, 0, 0}},  // times 86,400,000 is no longer finite
    };
    for (const auto &c : cases)
        EXPECT_EQ(Time(c.value), c.time) << c.value;
}

TEST(DecodeTime, HugeFiniteValuesStillGiveATimeOfDay)
{
    // 1e15 days is about 8.64e22 ms, still finite. The time must stay within a day even when
    // millisecond precision is long gone.
    for (const double value : {1e15, -1e15, 1e20, 1e300}) {
        const auto [h, m, s, ms] = Time(value);
        EXPECT_TRUE(h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000)
            << value;
    }
}

TEST(Now, ReadsTheInjectedClockThenTheSystemClockAgain)
{
    {
        // Now() returns the injected value while the FixedNow object is alive, including after
        // Set(). The system clock is read again once it goes out of scope.
        FixedNow now(36526.5);
        EXPECT_EQ(Now(), 36526.5);
        now.Set(-2.25);
        EXPECT_EQ(Now(), -2.25);
    }
    const QString format = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    // The clock is read before and after Now(), so the test still passes if a second boundary
    // falls in between. FormatDateTime writes minutes as nn where Qt uses mm.
    const QString before = QDateTime::currentDateTime().toString(format);
    const TDateTime value = Now();
    const QString after = QDateTime::currentDateTime().toString(format);
    const QString shown = FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), value);
    EXPECT_TRUE(shown == before || shown == after) << shown.toStdString();
    // Millisecond resolution: a whole number of milliseconds.
    const double ms = (value - std::trunc(value)) * MsPerDay;
    EXPECT_NEAR(ms, std::nearbyint(ms), 1e-3);
}

TEST(DateToStr, WritesYearMonthDayThatConvertsBack)
{
    // The 0.75 time of day is dropped from the text, so converting back gives midnight of the same
    // date.
    const TDateTime moment = EncodeDate(2024, 3, 5) + 0.75;
    EXPECT_EQ(DateToStr(moment), QStringLiteral("2024/03/05"));
    EXPECT_EQ(StrToDateTime(DateToStr(moment)), EncodeDate(2024, 3, 5));
}

TEST(IntToStr, WritesPlainDecimal)
{
    const struct { int value; const char *text; } cases[] = {
        {0, "0"}, {7, "7"}, {1001, "1001"}, {-1, "-1"},
        {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntToStr(c.value), QString::fromLatin1(c.text));
}

TEST(Calendar, GregorianLeapYearsAndMonthLengths)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DaysInMonth(2023, 12), 31);
    // A month outside 1..12 gives 0 instead of throwing.
    EXPECT_EQ(DaysInMonth(2023, 0), 0);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}
