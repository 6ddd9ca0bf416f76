#pragma once

// The display modes as TargetMode and RemainderMode store them and as the
// Tags of the view-mode menu items carry them.
constexpr int TargetModeComment = 0;
constexpr int TargetModeDate = 1;
constexpr int TargetModeDateTime = 2;
// The time left shown down to days, hours, minutes or seconds.
constexpr int RemainderModeDays = 10;
constexpr int RemainderModeHours = 11;
constexpr int RemainderModeMinutes = 12;
constexpr int RemainderModeSeconds = 13;

// The menu items of both kinds share one range of Tags: the remainder modes
// start where the target modes end.
constexpr bool IsRemainderMode(int mode)
{
    return mode >= RemainderModeDays;
}
