#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <QString>
#include <functional>

// A moment as a count of days since 30 December 1899; the fraction is the
// time of day (one second is 1/86400). Negative values lie before that day:
// their whole part (toward zero) is the day and the absolute value of their
// fraction the time of day, so 1800/1/1 6:00 is -36522.25.
using TDateTime = double;

inline constexpr TDateTime OneSecond = 1.0 / 86400.0;

// The current local date and time, millisecond resolution.
TDateTime Now();

// The clock behind Now(); without a replacement, the system clock.
using NowSource = std::function<TDateTime()>;
ReplaceableSeam<NowSource> &NowSeam();

// Gregorian calendar (proleptic before 1582).
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(int year, int month, int day);  // year 1..9999

// Date and time from their parts. EncodeDate throws EConvertError for a day
// that does not exist in years 1..9999; EncodeTime takes any parts and counts
// them as milliseconds (callers give 0..23, 0..59, 0..59, 0..999).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// Date plus time of day with the sign convention for days before 1899-12-30.
TDateTime CombineDateTime(TDateTime date, TDateTime time);

// "year/month/day[ hour[:minute[:second]]]" or "month/day[ time]", blanks
// allowed before every number, separator and the end; a year of value 0..99
// lies in the current century, two numbers are month/day of the current year.
// StrToDateTime throws EConvertError "'<text>' は日付または時刻ではありません".
bool TryStrToDateTime(const QString &text, TDateTime &value);
TDateTime StrToDateTime(const QString &text);

QString DateToStr(TDateTime value);                              // 2024/03/05
// yyyy mm dd hh nn ss (also single y m d h n s, any letter case), '…' copied
// without the quotes, every other character copied unchanged.
QString FormatDateTime(const QString &pattern, TDateTime value);
// Every "0" is a digit place of one number, written right-aligned over them.
QString FormatFloat(const QString &pattern, double value);

// Year, month and day of the value's date part; all 0 outside years 1..9999
// or for a value that is not finite.
void DecodeDate(TDateTime value, int &year, int &month, int &day);
// Time of day to the nearest millisecond (ties to even) of the absolute value;
// all 0 for a value that is not finite.
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond);
QString IntToStr(int value);
