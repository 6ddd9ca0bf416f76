#pragma once

#include <QString>
#include <functional>

// A moment as a count of days since 30 December 1899; the fraction is the
// time of day (one second is 1/86400). Negative values lie before that day.
using TDateTime = double;

inline constexpr TDateTime OneSecond = 1.0 / 86400.0;

// The current local date and time, millisecond resolution.
TDateTime Now();

// Replaces the clock behind Now(); an empty function restores the system clock.
using NowSource = std::function<TDateTime()>;
void SetNowSource(NowSource source);

// Date and time from their parts; no range checks (callers give valid parts).
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);

// "year/month/day[ hour[:minute[:second]]]" or "month/day[ time]";
// throws EConvertError "'<text>' は日付または時刻ではありません".
TDateTime StrToDateTime(const QString &text);

QString DateToStr(TDateTime value);                              // 2024/03/05
QString FormatDateTime(const QString &pattern, TDateTime value);  // yyyy mm dd hh nn ss '…' / :
QString FormatFloat(const QString &pattern, double value);        // "0" digit places
void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &millisecond);
QString IntToStr(int value);
