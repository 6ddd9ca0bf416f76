#pragma once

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
    int TargetMode = 0;       // 0 comment, 1 date, 2 (and any other) date and time
    int RemainderMode = 10;   // 10..13; any other value gives an empty remainder
};

// Builds both texts for the moment now. The count runs to one second past
// the target. Throws EConvertError when ActiveDate is not a date or time.
CountdownTexts Countdown(const CountdownInput &input, TDateTime now);
