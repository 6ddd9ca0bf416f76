#include "platform/datetime/DateTimeRoutines.h"

#include <gtest/gtest.h>
#include <limits>

TEST(FormatFloat, FillsTheDigitPlacesAndCopiesTheRest)
{
    const struct { const char *pattern; double value; const char *text; } cases[] = {
        {"00時間", 5, "05時間"},
        {"00時間", 24, "24時間"},
        {"00時間", 0, "00時間"},
        {" 00分", 7, " 07分"},
        {" 00分", 60, " 60分"},
        {"00時間", 123, "123時間"},       // more digits than places: all are written
        {"0-0", 123, "12-3"},             // places apart still form one number
        {"000", -5, "-005"},
        {"0", 7.5, "8"},                  // fractions round to nearest, halves away from zero
        {"0", -2.5, "-3"},
        {"00", -0.4, "00"},               // no sign on a value that rounds to zero
        {"0", 1e20, "100000000000000000000"},
        {"abc", 5, "abc"},                // no digit place: the number is not shown
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text))
            << c.pattern << ' ' << c.value;
    EXPECT_EQ(FormatFloat(QStringLiteral("00"), std::numeric_limits<double>::quiet_NaN()), QStringLiteral("nan"));
}
