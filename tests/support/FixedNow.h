#pragma once

#include "platform/datetime/DateTimeRoutines.h"

// Makes Now() return a fixed moment for as long as it lives; the system
// clock comes back afterwards. Set() moves the moment.
class FixedNow
{
public:
    explicit FixedNow(TDateTime moment) : FMoment(moment)
    {
        SetNowSource([this] { return FMoment; });
    }
    ~FixedNow() { SetNowSource({}); }
    FixedNow(const FixedNow &) = delete;
    FixedNow &operator=(const FixedNow &) = delete;

    void Set(TDateTime moment) { FMoment = moment; }

private:
    TDateTime FMoment;
};
