#pragma once

#include "platform/datetime/DateTimeRoutines.h"

#include <QString>

// The target the countdown tests count down to: 2024/6/15 12:00:00, exactly
// representable as a date-time value, and the moments around it.
inline const QString TargetText = QStringLiteral("2024/6/15 12:0:0");

inline TDateTime Target()
{
    return EncodeDate(2024, 6, 15) + 0.5;
}

inline constexpr double Day = 86400;
inline constexpr double Hour = 3600;
inline constexpr double Minute = 60;

// The moment that leaves this many seconds until the target (negative once
// the target has passed).
inline TDateTime SecondsBefore(double seconds)
{
    return Target() - seconds / Day;
}
