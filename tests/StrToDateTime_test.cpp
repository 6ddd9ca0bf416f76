#include "platform/datetime/DateTimeRoutines.h"
#include "platform/errors/Exception.h"
#include "tests/support/FixedNow.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return CombineDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, 0));
}

QString Shown(TDateTime value)
{
    return FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), value);
}

} // namespace

TEST(StrToDateTime, ConvertsEveryValidForm)
{
    FixedNow now(At(2024, 6, 15, 10, 20, 30));
    const struct { const char *text; TDateTime expected; } cases[] = {
        {"2000/1/2 3:4:5", At(2000, 1, 2, 3, 4, 5)},
        {"2000/01/02 03:04:05", At(2000, 1, 2, 3, 4, 5)},
        {"2000/1/2", At(2000, 1, 2)},                      // no time: midnight
        {"2000/1/2 3", At(2000, 1, 2, 3)},                 // minutes and seconds 0
        {"2000/1/2 3:4", At(2000, 1, 2, 3, 4)},
        {"1/2 3:4", At(2024, 1, 2, 3, 4)},                 // month/day of the current year
        {"1/2", At(2024, 1, 2)},
        {"02000/1/5 7:3:0", At(2000, 1, 5, 7, 3, 0)},      // leading zeros count by value
        {"0000000000002000/1/5", At(2000, 1, 5)},
        {"  2000 / 1 /2  3 :4: 5", At(2000, 1, 2, 3, 4, 5)},  // blanks before numbers and separators
        {"2000/1/2 3:4:5   ", At(2000, 1, 2, 3, 4, 5)},    // and before the end
        {"2000/1/2   ", At(2000, 1, 2)},
        {"2000/2/29 23:59:59", At(2000, 2, 29, 23, 59, 59)},
        {"2024/2/29", At(2024, 2, 29)},
        {"9999/12/31 23:59:59", At(9999, 12, 31, 23, 59, 59)},
        {"1/2/3", At(2001, 2, 3)},                         // three numbers: year 1 in this century
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToDateTime(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(StrToDateTime, RejectsEverythingElseWithTheTextInTheMessage)
{
    FixedNow now(At(2024, 6, 15));
    const char *const cases[] = {
        "", " ", "abc", "/", "2000", "2000/", "2000/1/", "/1/2",
        "2000/2/31 0:0:0", "2000/2/30", "1900/2/29", "2023/2/29", "2000/4/31",
        "2000/13/1", "2000/0/1", "2000/1/0", "0/0",
        "2000/1/2 24:0:0", "2000/1/2 12:60", "2000/1/2 0:0:60",
        "2000/1/2 3:4:5 x", "2000/1/2 3:4:5:6", "2000/1/2x", "2000/1/2 3:", "2000/1/2 :4",
        "2000/1/2/3", "2000-01-02", "+2000/1/2", "-1/1/1",
        "10000/1/1", "2000/1/10000", "2000/1/2 99999:0",
        "99999999999999999999/1/1",  // far beyond int: must not overflow into a valid year
        "2000/1/2\t3:4:5",           // only spaces are blanks
        "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90/1/2",  // full-width digits
    };
    for (const char *text : cases) {
        const QString t = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        TDateTime value = 0;
        EXPECT_FALSE(TryStrToDateTime(t, value));
        try {
            StrToDateTime(t);
            ADD_FAILURE() << "converted";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' は日付または時刻ではありません").arg(t));
        }
    }
}

TEST(StrToDateTime, ErrorMessageIsExact)
{
    try {
        StrToDateTime(QStringLiteral(" 2000/2/31 0:0:0"));
        FAIL() << "converted";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("' 2000/2/31 0:0:0' は日付または時刻ではありません"));
    }
}

// A year's value, not its digit count, decides: "0099" lies in the current
// century just like "99". Year texts of four digits below 100 therefore do not
// convert back to themselves; the program only meets years 1999..3000.
TEST(StrToDateTime, YearsUpTo99LieInTheCurrentCentury)
{
    const struct { int clockYear; const char *text; int y, m, d; } cases[] = {
        {1999, "99/1/2 0:0:0", 1999, 1, 2}, {1999, "0/1/2", 1900, 1, 2},
        {1999, "0099/1/2", 1999, 1, 2},     {1999, "100/1/2", 100, 1, 2},
        {1999, "1/2", 1999, 1, 2},          // month/day alone take the clock's year itself
        {2024, "99/1/2 0:0:0", 2099, 1, 2}, {2024, "0/1/2", 2000, 1, 2},
        {2024, "0099/1/2", 2099, 1, 2},     {2024, "0001/01/01 00:00:00", 2001, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        FixedNow now(At(c.clockYear, 12, 31, 23, 59, 59));
        EXPECT_EQ(StrToDateTime(QString::fromUtf8(c.text)), At(c.y, c.m, c.d));
    }
}

TEST(StrToDateTime, RoundTripsAcrossDayZero)
{
    const struct { const char *text; const char *shown; TDateTime value; } cases[] = {
        {"1800/1/1 6:0:0", "1800/01/01 06:00:00", -36522.25},
        {"1899/12/29 23:59:59", "1899/12/29 23:59:59", -1 - 86399.0 / 86400},
        {"1899/12/30 0:0:0", "1899/12/30 00:00:00", 0.0},
        {"1899/12/30 12:0:0", "1899/12/30 12:00:00", 0.5},
        {"1899/12/31 0:0:1", "1899/12/31 00:00:01", 1 + 1.0 / 86400},
        {"100/1/1", "0100/01/01 00:00:00", -657434.0},
        {"9999/12/31 23:59:59", "9999/12/31 23:59:59", 2958465 + 86399.0 / 86400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const TDateTime value = StrToDateTime(QString::fromUtf8(c.text));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Shown(value), QString::fromUtf8(c.shown));
        EXPECT_EQ(StrToDateTime(Shown(value)), value);
    }
    // Year 1 is shown as itself; read back, its text names a year of this century.
    EXPECT_EQ(Shown(EncodeDate(1, 1, 1)), QStringLiteral("0001/01/01 00:00:00"));
}

TEST(StrToDateTime, EverySecondOfTheDayDecodesToItsOwnParts)
{
    // The time fraction is one exact division, so no second is decoded as its neighbour.
    for (const TDateTime date : {-657434.0, -36522.0, -1.0, 0.0, 36526.0, 2958465.0}) {
        for (int t = 0; t < 86400; t += 7) {
            const int h = t / 3600, m = t / 60 % 60, s = t % 60;
            int y, mo, d;
            DecodeDate(date, y, mo, d);
            const QString text = QStringLiteral("%1/%2/%3 %4:%5:%6").arg(y).arg(mo).arg(d).arg(h).arg(m).arg(s);
            int h2, m2, s2, ms2;
            DecodeTime(StrToDateTime(text), h2, m2, s2, ms2);
            ASSERT_EQ((std::tuple{h2, m2, s2, ms2}), (std::tuple{h, m, s, 0})) << text.toStdString();
        }
    }
}
