#pragma once

#include "platform/datetime/DateTimeRoutines.h"

// Makes Now() return a fixed moment for as long as it lives; the clock that
// was there comes back afterwards. Set() moves the moment.
class FixedNow
{
public:
    explicit FixedNow(TDateTime moment) : FMoment(moment) {}

    void Set(TDateTime moment) { FMoment = moment; }

private:
    TDateTime FMoment;
    ScopedReplacement<NowSource> FClock{NowSeam(), [this] { return FMoment; }};
};
