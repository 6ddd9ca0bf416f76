// The target slot commands of the main window: switching, registering,
// clearing and the buttons' tooltips.
#include "app/SlotSection.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/DateTimeRoutines.h"
#include "platform/TIniFile.h"
#include "platform/TPopupMenu.h"
#include "platform/TUpDown.h"
#include "platform/Tag.h"

#include <QAction>
#include <QLineEdit>

namespace {
const QString CommentKey = QStringLiteral("Comment");
const QString DateKey = QStringLiteral("Date");
const QString UnknownComment = QStringLiteral("???");
const QString NotSet = QStringLiteral("未設定");

// The slot button n, or nullptr when there is none (n outside 1..5).
TSpeedButtonEx *SlotButton(const TForm1 *form, int slot)
{
    return form->findChild<TSpeedButtonEx *>(QStringLiteral("SpeedButtonEx") + QString::number(slot));
}

// Puts the button up whatever the group's flag, leaving the flag false.
void ReleaseButton(TSpeedButton *button)
{
    button->SetAllowAllUp(true);
    button->SetDown(false);
    button->SetAllowAllUp(false);
}

// The button on which the context menu was last opened.
TSpeedButton *PopupButton(const TPopupMenu *menu)
{
    return menu ? qobject_cast<TSpeedButton *>(menu->PopupComponent()) : nullptr;
}
} // namespace

void TForm1::ChangeTarget(QObject *Sender)
{
    const int slot = Tag(Sender);
    const TIniFile ini(IniFileName());
    const QString section = SlotSection(slot);
    if (ini.SectionExists(section)) {
        FActiveComment = ini.ReadString(section, CommentKey, UnknownComment);
        FActiveDate = ini.ReadString(section, DateKey, QStringLiteral("1999/12/31 23:59:59"));
        FActiveTarget = slot;
    } else if (TSpeedButtonEx *active = FActiveTarget != 0 ? SlotButton(this, FActiveTarget) : nullptr) {
        active->SetDown(true);
    } else if (auto *clicked = qobject_cast<TSpeedButton *>(Sender)) {
        // No active slot, or one without a button (a hand-edited file): the
        // clicked button must not stay down for a slot that is not active.
        ReleaseButton(clicked);
    }
}

void TForm1::PopupMenu1Popup(QObject *)
{
    const int slot = Tag(PopupButton(PopupMenu1));
    pmnuClear->setEnabled(TIniFile(IniFileName()).SectionExists(SlotSection(slot)));
}

void TForm1::SetTarget(QObject *Sender)
{
    int slot = Tag(Sender);
    if (slot == 0)
        slot = Tag(PopupButton(PopupMenu1));

    QString comment;
    QString date;
    {
        const TIniFile ini(IniFileName());
        comment = ini.ReadString(SlotSection(slot), CommentKey, UnknownComment);
        date = ini.ReadString(SlotSection(slot), DateKey, DateToStr(Now()));
    }

    auto *editor = new TForm2;  // deletes itself on close, or when the program ends
    editor->show();
    editor->raise();           // on top of the main window, with the focus
    editor->activateWindow();  // in its comment field

    // The slot and the comment go in before the date is converted, so that an
    // editor opened on a Date that does not convert can still repair the slot.
    editor->FTargetNo = slot;
    editor->edComment->setText(comment);

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(StrToDateTime(date), year, month, day);
    DecodeTime(StrToDateTime(date), hour, minute, second, millisecond);
    editor->udYear->SetPosition(year);
    editor->udMonth->SetPosition(month);
    editor->udDay->SetPosition(day);
    editor->udHour->SetPosition(hour);
    editor->udMin->SetPosition(minute);
    editor->udSec->SetPosition(second);
}

void TForm1::ClearTarget(QObject *)
{
    TSpeedButton *button = PopupButton(PopupMenu1);
    const int slot = Tag(button);
    if (slot < 1 || slot > 5)
        return;
    TIniFile(IniFileName()).EraseSection(SlotSection(slot));
    FSlotComments[slot - 1] = NotSet;
    if (slot == FActiveTarget) {
        ReleaseButton(button);
        FActiveTarget = 0;
    }
}

void TForm1::AppHint(QObject *)
{
    for (int slot = 1; slot <= 5; ++slot)
        if (TSpeedButtonEx *button = SlotButton(this, slot))
            button->SetHint(FSlotComments[slot - 1]);
}
