// The countdown tick: rebuilds the target line and the time left from the
// window's fields and the clock, ten times a second.
#include "app/TForm1.h"
#include "app/countdown/Countdown.h"

#include "platform/errors/Exception.h"
#include "platform/text/DisplayText.h"

#include <QLabel>
#include <optional>

namespace {
// Only a changed text reaches the label, so an unchanged display is not
// redrawn (nor Label1 resized to its text) on every tick. A huge comment is
// cut to what a label can show.
bool SetCaption(QLabel *label, const QString &text)
{
    const QString shown = CutForDisplay(text);
    if (label->text() == shown)
        return false;
    label->setText(shown);
    return true;
}
} // namespace

void TForm1::Timer1Timer(QObject *)
{
    const TDateTime now = Now();
    // Converted anew on every tick: a Date without a year names a day of the
    // current year, which moves on at New Year.
    std::optional<TDateTime> target;
    std::optional<EConvertError> badDate;
    if (FActiveTarget != 0) {
        try {
            target = StrToDateTime(FActiveDate);
        } catch (const EConvertError &error) {
            badDate = error;
        }
    }
    FTargetArrival.Tick(FActiveTarget, FActiveComment, FActiveDate, target, now);  // sees every tick, bad Dates too
    if (badDate) {
        // The same text fails on every tick; its error box is modal and keeps
        // the ticks coming. Report it once, and again only for another slot
        // or text. Both captions keep their last texts.
        std::pair<int, QString> failing{FActiveTarget, FActiveDate};
        if (FReportedBadDate == failing)
            return;
        FReportedBadDate = std::move(failing);
        throw *badDate;
    }
    FReportedBadDate.reset();

    const CountdownInput input{FActiveTarget, FActiveComment, FActiveDate, FTargetMode, FRemainderMode};
    const CountdownTexts texts = target ? Countdown(input, *target, now) : CountdownTexts();
    if (SetCaption(Label1, texts.TargetLine))
        Label1->adjustSize();
    SetCaption(Panel1, texts.Remainder);
}
