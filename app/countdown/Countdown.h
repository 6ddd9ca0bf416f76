#pragma once

#include "app/countdown/DisplayModes.h"
#include "platform/datetime/DateTimeRoutines.h"

#include <QString>

// What the clock shows of the active target: the target line (Label1) and
// the time left (Panel1).
struct CountdownTexts
{
    QString TargetLine;
    QString Remainder;

    bool operator==(const CountdownTexts &) const = default;
};

// The inputs of one countdown tick, taken from the main window's fields.
struct CountdownInput
{
    int ActiveTarget = 0;     // 0: no target, both texts empty
    QString ActiveComment;    // shown in target mode 0
    QString ActiveDate;       // Date text exactly as stored
    int TargetMode = TargetModeComment;     // an unknown mode shows as TargetModeDateTime
    int RemainderMode = RemainderModeDays;  // an unknown mode gives an empty remainder
};

// The time left at the moment now: the count runs to one second past the
// target, so it reaches zero one second after the target's moment.
TDateTime TimeLeft(TDateTime target, TDateTime now);

// Builds both texts for the moment now, with ActiveDate already converted
// to target (ActiveTarget is not 0).
CountdownTexts Countdown(const CountdownInput &input, TDateTime target, TDateTime now);

// The same from the Date text as stored. Throws EConvertError when
// ActiveDate is not a date or time.
CountdownTexts Countdown(const CountdownInput &input, TDateTime now);
