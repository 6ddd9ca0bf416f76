#include "platform/datetime/DateTimeRoutines.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

namespace {

TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    return CombineDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, 0));
}

// A remaining time of the countdown: days, hours, minutes, seconds (negative once passed).
TDateTime Duration(int days, int h, int m, double s)
{
    return days + (h * 3600 + m * 60 + s) / 86400.0;
}

const QString Mode13 = QStringLiteral("hh'時間 'nn'分 'ss'秒'");

} // namespace

TEST(FormatDateTime, WritesEachPatternLetter)
{
    const TDateTime moment = At(2024, 1, 2, 3, 4, 5);
    const struct { const char *pattern; const char *text; } cases[] = {
        {"yyyy/mm/dd hh:nn:ss", "2024/01/02 03:04:05"},
        {"yyyy/mm/dd", "2024/01/02"},
        {"YYYY/MM/DD HH:NN:SS", "2024/01/02 03:04:05"},  // letters in either case
        {"y/m/d h:n:s", "24/1/2 3:4:5"},                 // single letters: no padding
        {"yy", "24"},
        {"hhh", "033"},                                  // runs are taken two letters at a time
        {"[hh]時", "[03]時"},                            // other characters copied
        {"'yyyy'-yyyy", "yyyy-2024"},                    // quoted text copied without quotes
        {"hh'x", "03x"},                                 // an unclosed quote runs to the end
        {"''", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), moment), QString::fromUtf8(c.text))
            << c.pattern;
}

TEST(FormatDateTime, PadsSmallYearsAndShowsDaysBeforeDayZeroAsThemselves)
{
    const QString pattern = QStringLiteral("yyyy/mm/dd hh:nn:ss");
    EXPECT_EQ(FormatDateTime(pattern, At(1, 1, 1, 0, 0, 0)), QStringLiteral("0001/01/01 00:00:00"));
    EXPECT_EQ(FormatDateTime(pattern, At(1800, 1, 1, 6, 0, 0)), QStringLiteral("1800/01/01 06:00:00"));
    EXPECT_EQ(FormatDateTime(pattern, -0.75), QStringLiteral("1899/12/30 18:00:00"));
}

TEST(FormatDateTime, RemainderPatternShowsDurationsAndTheirAbsoluteValue)
{
    const struct { TDateTime d; const char *text; } cases[] = {
        {Duration(2, 5, 30, 11), "05時間 30分 11秒"},
        {Duration(2, 5, 30, 10.5), "05時間 30分 10秒"},
        {Duration(0, 23, 59, 59.9996), "00時間 00分 00秒"},   // rounds to a whole day
        {-Duration(1, 1, 59, 59), "01時間 59分 59秒"},
        {-Duration(0, 0, 0, 0.5), "00時間 00分 00秒"},
        {Duration(1000, 0, 0, 1.2), "00時間 00分 01秒"},
        {std::numeric_limits<double>::quiet_NaN(), "00時間 00分 00秒"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(Mode13, c.d), QString::fromUtf8(c.text)) << c.d;
}

TEST(FormatDateTime, HugeDurationsStayWellFormed)
{
    const QRegularExpression shape(QStringLiteral("^\\d\\d時間 \\d\\d分 \\d\\d秒$"));
    for (const double d : {1e9, -1e12, 1e200, std::numeric_limits<double>::max()}) {
        const QString text = FormatDateTime(Mode13, d);
        EXPECT_TRUE(shape.match(text).hasMatch()) << d << ' ' << text.toStdString();
    }
    // Date letters on a value outside the calendar show zeros instead of failing.
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy/mm/dd"), 1e12), QStringLiteral("0000/00/00"));
}
