/*
 * Builds the two countdown texts: the target line, chosen by TargetMode, and the time left, chosen
 * by RemainderMode. The count runs to one second past the target. The overload without a target
 * converts ActiveDate itself, and gives empty texts when no slot is active.
 */
#include "app/countdown/Countdown.h"

#include <limits>

namespace {
const QString Until = QStringLiteral(" まで");

// Toward zero into a 32-bit integer; a day count never leaves that range for
// dates of years 1..9999, the clamp only keeps the conversion defined.
int Truncate(double value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Written as a negated comparison so that NaN also yields the lowest int.
    if (!(value >= lowest))
        return std::numeric_limits<int>::min();
    if (value > highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

QString TargetLine(const CountdownInput &input, TDateTime target)
{
    switch (input.TargetMode) {
    case TargetModeComment:
        return input.ActiveComment + Until;
    case TargetModeDate:
        return FormatDateTime(QStringLiteral("yyyy/mm/dd"), target) + Until;
    default:
        return FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), target) + Until;
    }
}

QString Remainder(int remainderMode, TDateTime left)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(left, hour, minute, second, millisecond);
    const QString days = IntToStr(Truncate(left)) + QStringLiteral("日 ");
    switch (remainderMode) {
    case RemainderModeDays:
        // Adding a day rounds up: 2.3 days left shows "3日".
        return IntToStr(Truncate(left + 1)) + QStringLiteral("日");
    case RemainderModeHours:
        // Hours are rounded up in the same way: 1 day 4 h 20 min shows "1日 05時間".
        return days + FormatFloat(QStringLiteral("00時間"), hour + 1);
    case RemainderModeMinutes:
        return days + FormatFloat(QStringLiteral("00時間"), hour)
               + FormatFloat(QStringLiteral(" 00分"), minute + 1);
    case RemainderModeSeconds:
        return days + FormatDateTime(QStringLiteral("hh'時間 'nn'分 'ss'秒'"), left);
    default:
        return QString();
    }
}
} // namespace

TDateTime TimeLeft(TDateTime target, TDateTime now)
{
    // With now exactly at the target, one second is still left.
    const TDateTime end = target + OneSecond;
    return end - now;
}

CountdownTexts Countdown(const CountdownInput &input, TDateTime target, TDateTime now)
{
    return {TargetLine(input, target), Remainder(input.RemainderMode, TimeLeft(target, now))};
}

CountdownTexts Countdown(const CountdownInput &input, TDateTime now)
{
    if (input.ActiveTarget == 0)
        return {};
    // A Date that does not convert throws EConvertError from StrToDateTime, which the window's
    // tick catches.
    return Countdown(input, StrToDateTime(input.ActiveDate), now);
}
