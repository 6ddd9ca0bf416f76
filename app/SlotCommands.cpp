// The target slot commands of the main window: switching, registering,
// clearing and the buttons' tooltips.
#include "app/SettingsSchema.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/datetime/DateTimeRoutines.h"
#include "platform/ini/TIniFile.h"
#include "platform/widgets/TPopupMenu.h"
#include "platform/widgets/TUpDown.h"
#include "platform/widgets/Tag.h"

#include <QAction>
#include <QLineEdit>

namespace {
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

TSpeedButtonEx *TForm1::SlotButton(int slot) const
{
    return findChild<TSpeedButtonEx *>(QStringLiteral("SpeedButtonEx") + QString::number(slot));
}

QString TForm1::NotSetComment()
{
    return QStringLiteral("未設定");
}

void TForm1::ActivateSlot(const TIniFile &ini, int slot)
{
    SlotEntry entry = ReadSlot(ini, slot);
    FActiveComment = std::move(entry.Comment);
    FActiveDate = std::move(entry.Date);
    FActiveTarget = slot;
}

void TForm1::ChangeTarget(QObject *Sender)
{
    const int slot = Tag(Sender);
    const TIniFile ini(IniFileName());
    if (SlotRegistered(ini, slot)) {
        ActivateSlot(ini, slot);  // the buttons are left as the click set them
    } else if (TSpeedButtonEx *active = SlotButton(FActiveTarget)) {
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
    pmnuClear->setEnabled(SlotRegistered(TIniFile(IniFileName()), slot));
}

void TForm1::SetTarget(QObject *Sender)
{
    int slot = Tag(Sender);
    if (slot == 0)
        slot = Tag(PopupButton(PopupMenu1));

    const SlotEntry stored = ReadSlotToEdit(TIniFile(IniFileName()), slot);

    auto *editor = new TForm2;  // deletes itself on close, or when the program ends
    editor->show();
    editor->raise();           // on top of the main window, with the focus
    editor->activateWindow();  // in its comment field

    // The slot and the comment go in before the date is converted, so that an
    // editor opened on a Date that does not convert can still repair the slot.
    editor->FTargetNo = slot;
    editor->SetComment(stored.Comment);

    const TDateTime when = StrToDateTime(stored.Date);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(when, year, month, day);
    DecodeTime(when, hour, minute, second, millisecond);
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
    if (!IsSlotNumber(slot))
        return;
    TIniFile ini(IniFileName());
    EraseSlot(ini, slot);
    FSlotComments[slot - 1] = NotSetComment();
    if (slot == FActiveTarget) {
        ReleaseButton(button);
        FActiveTarget = 0;
    }
}

void TForm1::AppHint(QObject *)
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        if (TSpeedButtonEx *button = SlotButton(slot))
            button->SetHint(FSlotComments[slot - 1]);
}
