#include "app/TargetArrival.h"
#include "app/countdown/Countdown.h"

#include "platform/application/HintTracker.h"
#include "platform/text/DisplayText.h"

#include <QApplication>

namespace {
const QString ProgramName = QStringLiteral("Vespera");
// The icon and menu entry the install puts in place.
const QString ProgramIcon = QStringLiteral("vespera");
} // namespace

TargetArrival::TargetArrival(QWidget *window) : FWindow(window) {}

void TargetArrival::Tick(int activeTarget, const QString &comment, const QString &dateText,
                         std::optional<TDateTime> target, TDateTime now)
{
    if (activeTarget == 0 || !target) {
        FLastTick.reset();
        return;
    }
    // The countdown's own time left, so that the notice comes on the tick on
    // which the count reaches zero.
    const Sighting sighting{activeTarget, dateText, TimeLeft(*target, now) > 0};
    const bool arrived = FLastTick && FLastTick->Slot == sighting.Slot && FLastTick->DateText == sighting.DateText
                         && FLastTick->Ahead && !sighting.Ahead;
    FLastTick = sighting;
    if (arrived && FAnnounced.emplace(activeTarget, dateText).second)
        Announce(comment, *target);
}

void TargetArrival::Announce(const QString &comment, TDateTime target)
{
    const QString shown = CutForDisplay(ShortHint(comment));
    FNotifier.Send({ProgramName, ProgramIcon, ProgramIcon, shown.trimmed().isEmpty() ? ProgramName : shown,
                    FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), target) + QStringLiteral(" になりました")});
    // Marks the window in the task bar until the user looks at it; nothing
    // happens while it is the active window.
    QApplication::alert(FWindow);
}
