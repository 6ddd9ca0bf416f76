#include "platform/datetime/DateTimeRoutines.h"

#include "platform/errors/Exception.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace {

// Julian day number of 1899-12-30, the day counted as 0.
constexpr qint64 JulianDayOfDayZero = 2415019;
// Days of 0001-01-01 and 9999-12-31, the range a date may take.
constexpr double FirstDay = -693593;
constexpr double LastDay = 2958465;
constexpr double MillisecondsPerDay = 86400000.0;

TDateTime SystemNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const TDateTime date = static_cast<TDateTime>(now.date().toJulianDay() - JulianDayOfDayZero);
    return CombineDateTime(date, now.time().msecsSinceStartOfDay() / MillisecondsPerDay);
}

} // namespace

ReplaceableSeam<NowSource> &NowSeam()
{
    static ReplaceableSeam<NowSource> seam;
    return seam;
}

TDateTime Now()
{
    const NowSource &source = NowSeam().Replacement();
    return source ? source() : SystemNow();
}

// The Gregorian rule written out: QDate knows no year 0 and treats it as invalid.
bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

// QDate counts proleptic Gregorian days, which is our calendar in years 1..9999.
TDateTime EncodeDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        throw EConvertError(QStringLiteral("'%1/%2/%3' は日付または時刻ではありません")
                                .arg(year).arg(month).arg(day));
    return static_cast<TDateTime>(QDate(year, month, day).toJulianDay() - JulianDayOfDayZero);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    // One division of the exact millisecond count, so DecodeTime gives the parts back.
    const double ms = hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond;
    return ms / MillisecondsPerDay;
}

TDateTime CombineDateTime(TDateTime date, TDateTime time)
{
    return date < 0 ? date - time : date + time;
}

void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond)
{
    hour = minute = second = millisecond = 0;
    const double ms = std::nearbyint(value * MillisecondsPerDay);  // ties to even
    if (!std::isfinite(ms))
        return;
    // fmod is exact, so any finite value, however large, gives a time of day.
    const int t = static_cast<int>(std::fmod(std::fabs(ms), MillisecondsPerDay));
    hour = t / 3600000;
    minute = t / 60000 % 60;
    second = t % 60000 / 1000;
    millisecond = t % 1000;
}

void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    year = month = day = 0;
    if (!std::isfinite(value))
        return;
    double days = std::trunc(value);
    // When the time of day rounds up to midnight, the date goes on to the next
    // day, so a date and time shown together never lag a day behind.
    const double ms = std::nearbyint(value * MillisecondsPerDay);
    if (std::fabs(value - days) > 0.5 && std::fmod(std::fabs(ms), MillisecondsPerDay) == 0)
        days += 1;
    if (days < FirstDay || days > LastDay)
        return;
    QDate::fromJulianDay(static_cast<qint64>(days) + JulianDayOfDayZero).getDate(&year, &month, &day);
}

QString DateToStr(TDateTime value)
{
    return FormatDateTime(QStringLiteral("yyyy/mm/dd"), value);
}

QString IntToStr(int value)
{
    return QString::number(value);
}
