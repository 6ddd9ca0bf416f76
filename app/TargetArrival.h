#pragma once

#include "platform/datetime/DateTimeRoutines.h"
#include "platform/notifications/DesktopNotifier.h"

#include <QString>
#include <optional>
#include <set>
#include <utility>

class QWidget;

// Tells the user when the active target arrives: one desktop notification
// (summary: the slot's comment as its tooltip shows it, body: the target and
// " になりました") and an attention request on the main window.
//
// A target arrives when its count, which runs to one second past the target,
// goes from above zero on one tick to zero or below on a later tick, with the
// same slot active and the same Date text. So nothing is said for a target
// that had already passed when it became active (at start-up, on switching
// slots, on a new Date), nor for a Date that does not convert; the display
// modes play no part. A tick that comes late (the machine was suspended
// across the moment) still reports the arrival, once, when it sees it: the
// body names the target, so a late notice reads as one. Each slot and Date
// text is reported at most once per run, whatever the clock does later.
// Nothing is stored.
class TargetArrival
{
public:
    explicit TargetArrival(QWidget *window);

    // One countdown tick, with the main window's active slot (0: none), its
    // comment and Date text as they stand, the Date converted (none without a
    // slot or when it does not convert), and the current moment.
    void Tick(int activeTarget, const QString &comment, const QString &dateText, std::optional<TDateTime> target,
              TDateTime now);

private:
    void Announce(const QString &comment, TDateTime target);

    // What the previous tick saw: whose count it was and whether the count
    // was still above zero.
    struct Sighting
    {
        int Slot = 0;
        QString DateText;
        bool Ahead = false;
    };

    QWidget *FWindow;
    DesktopNotifier FNotifier;
    std::optional<Sighting> FLastTick;
    std::set<std::pair<int, QString>> FAnnounced;
};
