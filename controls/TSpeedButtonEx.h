#pragma once

#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TPopupMenu.h"

// A speed button whose context menu can be attached in a form's description:
// it publishes the inherited PopupMenu and adds nothing else.
class TSpeedButtonEx : public TSpeedButton
{
    Q_OBJECT
    Q_PROPERTY(TPopupMenu *PopupMenu READ PopupMenu WRITE SetPopupMenu)
public:
    explicit TSpeedButtonEx(QWidget *parent = nullptr) : TSpeedButton(parent) {}
    ~TSpeedButtonEx() override = default;

    using TSpeedButton::PopupMenu;
    using TSpeedButton::SetPopupMenu;
};

namespace SpeedButtonEx {
// Puts TSpeedButtonEx on the palette page "Velk".
void Register();
}
