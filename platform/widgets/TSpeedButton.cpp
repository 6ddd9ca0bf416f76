/*
 * Implements a flat toggle button whose state lives in a private State struct reached through
 * FState. The down state is kept consistent across its group, the other TSpeedButtons that are
 * direct children of the same parent and share a non-zero GroupIndex. Every change goes through
 * SetDown's group rules and then SetDownState, which repaints and notifies screen readers. Mouse
 * handlers track a left press to draw the sunken look and call Press on release over the button. A
 * right release opens the attached popup menu.
 */
#include "platform/widgets/TSpeedButton.h"

#include "platform/application/HintTracker.h"
#include "platform/widgets/PlainToolTip.h"
#include "platform/widgets/TPopupMenu.h"
#include "platform/widgets/WidgetAccessibility.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolTip>

namespace {

// Only while a screen reader listens: updateAccessibility builds and keeps
// the widget's accessible interface before it asks whether anyone does.
void Announce(QAccessibleEvent &&event)
{
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
}

} // namespace

// Kept out of the header behind the unique pointer, so the header carries no field layout.
struct TSpeedButton::State
{
    QString Caption;
    QString Hint;
    int GroupIndex = 0;
    bool AllowAllUp = false;
    bool Down = false;
    bool ShowHint = false;
    // QPointer becomes null if the menu is destroyed, which OpenPopupMenu checks before use.
    QPointer<TPopupMenu> PopupMenu;
    bool LeftPressed = false;   // a left press is in progress on this button
    bool PointerOver = false;   // ...and the pointer is still over it
};

TSpeedButton::TSpeedButton(QWidget *parent) : QWidget(parent), FState(std::make_unique<State>())
{
    // Speed buttons never take the focus; the right button must reach
    // mouseReleaseEvent rather than become a context-menu event for the parent.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // WA_Hover makes Qt repaint the button as the pointer enters and leaves, so the style can draw
    // its hover look.
    setAttribute(Qt::WA_Hover);
    InstallWidgetAccessibility();
}

TSpeedButton::~TSpeedButton() = default;

QString TSpeedButton::Caption() const
{
    return FState->Caption;
}

void TSpeedButton::SetCaption(const QString &caption)
{
    if (caption == FState->Caption)
        return;
    FState->Caption = caption;
    update();
    Announce(QAccessibleEvent(this, QAccessible::NameChanged));
}

int TSpeedButton::GroupIndex() const
{
    return FState->GroupIndex;
}

void TSpeedButton::SetGroupIndex(int groupIndex)
{
    if (groupIndex == FState->GroupIndex)
        return;
    FState->GroupIndex = groupIndex;
    // Leaving a group forces the button up directly, bypassing SetDown, which would refuse because
    // the index is already 0.
    if (groupIndex == 0) {
        // A plain push button is never down.
        SetDownState(false);
        return;
    }
    // GroupMates already uses the new index, so the button takes over the AllowAllUp of the group
    // it joins, and a down button puts that group's others up.
    const QList<TSpeedButton *> mates = GroupMates();
    if (!mates.isEmpty())
        FState->AllowAllUp = mates.first()->FState->AllowAllUp;
    if (FState->Down)
        PutUp(mates);
}

bool TSpeedButton::AllowAllUp() const
{
    return FState->AllowAllUp;
}

void TSpeedButton::SetAllowAllUp(bool allowAllUp)
{
    FState->AllowAllUp = allowAllUp;
    // Copies the flag to every current mate so the whole group holds one value.
    for (TSpeedButton *mate : GroupMates())
        mate->FState->AllowAllUp = allowAllUp;
}

bool TSpeedButton::Down() const
{
    return FState->Down;
}

void TSpeedButton::SetDown(bool down)
{
    // Plain push buttons and no-op calls are ignored.
    if (FState->GroupIndex == 0 || down == FState->Down)
        return;
    // With AllowAllUp false, a down button can only be put up by another button going down.
    if (!down && !FState->AllowAllUp)
        return;
    SetDownState(down);
    if (down)
        PutUp(GroupMates());
}

void TSpeedButton::SetDownState(bool down)
{
    if (down == FState->Down)
        return;
    FState->Down = down;
    update();
    // Screen readers follow the pressed state of the group's buttons.
    QAccessible::State changed;
    // Only the checked flag is marked as changed. Its new value is read from the accessible
    // interface.
    changed.checked = true;
    Announce(QAccessibleStateChangeEvent(this, changed));
}

QString TSpeedButton::Hint() const
{
    return FState->Hint;
}

void TSpeedButton::SetHint(const QString &hint)
{
    if (hint == FState->Hint)
        return;
    FState->Hint = hint;
    Announce(QAccessibleEvent(this, QAccessible::DescriptionChanged));
}

bool TSpeedButton::ShowHint() const
{
    return FState->ShowHint;
}

void TSpeedButton::SetShowHint(bool showHint)
{
    FState->ShowHint = showHint;
}

TPopupMenu *TSpeedButton::PopupMenu() const
{
    return FState->PopupMenu;
}

void TSpeedButton::SetPopupMenu(TPopupMenu *menu)
{
    FState->PopupMenu = menu;
}

QList<TSpeedButton *> TSpeedButton::GroupMates() const
{
    QList<TSpeedButton *> mates;
    if (FState->GroupIndex == 0 || !parentWidget())
        return mates;
    // Only direct children of the same parent are searched, so buttons in nested containers form
    // separate groups even with equal indexes.
    const auto siblings = parentWidget()->findChildren<TSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TSpeedButton *sibling : siblings) {
        if (sibling != this && sibling->FState->GroupIndex == FState->GroupIndex)
            mates.append(sibling);
    }
    return mates;
}

void TSpeedButton::PutUp(const QList<TSpeedButton *> &buttons)
{
    // SetDownState returns early for buttons already up, so only the down one repaints and
    // announces.
    for (TSpeedButton *button : buttons)
        button->SetDownState(false);
}

QString TSpeedButton::ToolTipText() const
{
    // Returns an empty text while ShowHint is off, which ShowToolTip turns into hiding any
    // tooltip.
    return FState->ShowHint ? ShortHint(FState->Hint) : QString();
}

void TSpeedButton::ShowToolTip(const QPoint &globalPos)
{
    // The hint is read now, so a change made by the hint handler on entry shows.
    const QString text = ToolTipText();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, PlainToolTip(text), this);
}

void TSpeedButton::Press()
{
    // For example, clicking the down button of a group whose AllowAllUp is false leaves it down,
    // and Click is still emitted.
    SetDown(!FState->Down);   // refused under the group rules as SetDown is
    emit Click();
}

void TSpeedButton::OpenPopupMenu(const QPoint &globalPos)
{
    if (!FState->PopupMenu)
        return;
    // The component is set before popup, so the menu's aboutToShow handlers can already read it.
    FState->PopupMenu->SetPopupComponent(this);
    // Non-blocking: the menu runs in the application's own loop.
    FState->PopupMenu->popup(globalPos);
}

bool TSpeedButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Handling the event here and returning true keeps QWidget from showing its own toolTip
        // property instead.
        ShowToolTip(static_cast<QHelpEvent *>(event)->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.text = FState->Caption;
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.subControls = QStyle::SC_ToolButton;
    // Drawn sunken while down, or while a left press is held with the pointer still over the
    // button. Dragging off restores the raised look.
    const bool sunken = FState->Down || (FState->LeftPressed && FState->PointerOver);
    if (sunken) {
        option.state |= QStyle::State_Sunken;
        option.activeSubControls = QStyle::SC_ToolButton;
    } else {
        option.state |= QStyle::State_Raised;
    }
    if (FState->Down)
        option.state |= QStyle::State_On;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void TSpeedButton::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a press. Other buttons are accepted so the press does not reach
    // the parent.
    if (event->button() == Qt::LeftButton) {
        FState->LeftPressed = true;
        FState->PointerOver = true;
        update();
    }
    event->accept();
}

void TSpeedButton::mouseMoveEvent(QMouseEvent *event)
{
    // Move events without a held press are ignored. The repaint happens only when the pointer
    // crosses the button's edge.
    if (FState->LeftPressed) {
        const bool over = rect().contains(event->position().toPoint());
        if (over != FState->PointerOver) {
            FState->PointerOver = over;
            update();
        }
    }
    event->accept();
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool over = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        // A left release with no press recorded here does nothing.
        if (!FState->LeftPressed)
            return;
        FState->LeftPressed = false;
        FState->PointerOver = false;
        update();
        // A press released outside the button ends without Press or Click.
        if (over)
            Press();
    } else if (event->button() == Qt::RightButton && over) {
        // A right release opens the menu only over the button and never touches Down.
        OpenPopupMenu(event->globalPosition().toPoint());
    }
}

QSize TSpeedButton::sizeHint() const
{
    return {33, 21};
}
