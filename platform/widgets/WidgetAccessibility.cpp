// Accessible interfaces of the widgets Qt does not know: a speed button reads
// as a toggle button (a checkable button), an up-down as a spin control with
// two arrow buttons.
#include "platform/widgets/WidgetAccessibility.h"

#include "platform/application/HintTracker.h"
#include "platform/application/TApplication.h"
#include "platform/widgets/TSpeedButton.h"
#include "platform/widgets/TUpDown.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>
#include <array>

// Screen-reader interface for a TSpeedButton, with the Button role. Whatever the program sets on
// the widget itself takes precedence over what is read from the button.
class TSpeedButtonAccessible : public QAccessibleWidget
{
public:
    explicit TSpeedButtonAccessible(TSpeedButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override
    {
        // The base reads what the program set on the widget, such as accessibleName or
        // accessibleDescription. Only an empty result falls through to the button's own caption or
        // tooltip.
        const QString own = QAccessibleWidget::text(kind);
        if (!own.isEmpty())
            return own;  // set by the program itself (accessibleName, ...)
        switch (kind) {
        case QAccessible::Name:
            return Button()->Caption();
        case QAccessible::Description:
            // The tooltip's text. A screen reader never moves the pointer onto
            // the button, so raise the hint event as the pointer would: its
            // handler brings the hint up to date before it is read.
            if (TApplication *application = Application())
                application->ActivateHint(LongHint(Button()->Hint()));
            return Button()->ToolTipText();
        default:
            return own;
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // A button reads as checkable only while it belongs to a group (GroupIndex not 0). Checked
        // follows Down either way.
        state.checkable = Button()->GroupIndex() != 0;
        state.checked = Button()->Down();
        // Reported as never taking focus, whatever the base says.
        state.focusable = false;
        return state;
    }

    QStringList actionNames() const override
    {
        // A disabled button offers no actions. The show-menu action is listed only while a popup
        // menu is attached.
        QStringList names;
        if (widget()->isEnabled()) {
            names << pressAction();
            if (Button()->PopupMenu())
                names << showMenuAction();
        }
        return names;
    }

    void doAction(const QString &actionName) override
    {
        if (!widget()->isEnabled())
            return;
        if (actionName == pressAction())
            Button()->Press();
        else if (actionName == showMenuAction())
            Button()->OpenPopupMenu(widget()->mapToGlobal(widget()->rect().bottomLeft()));
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // The static_cast holds because WidgetInterface builds this interface only after qobject_cast
    // to TSpeedButton succeeds.
    TSpeedButton *Button() const { return static_cast<TSpeedButton *>(widget()); }
};

namespace {
// One arrow of an up-down: a button that steps the position by one. The
// arrows are halves of one widget, so they have interfaces without objects.
class UpDownArrowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // FUp selects the upper half (StepUp); otherwise the lower half (StepDown).
    UpDownArrowAccessible(TUpDown *upDown, bool up) : FUpDown(upDown), FUp(up) {}

    // FUpDown is a QPointer, so it turns null once the up-down is destroyed, and the arrow then
    // reports itself invalid.
    bool isValid() const override { return !FUpDown.isNull(); }
    // There is no QObject behind an arrow, so Qt reaches it only through the id TUpDownAccessible
    // registers for it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FUpDown ? FUpDown->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(FUpDown); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QString();
        return FUp ? QStringLiteral("増やす") : QStringLiteral("減らす");  // increase, decrease
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        // The up arrow takes the top height/2 rows and the down arrow takes the rest. For a height
        // of 21 that is 10 rows up and 11 rows down. Both are returned in screen coordinates.
        if (!FUpDown)
            return QRect();
        const int half = FUpDown->height() / 2;
        const QRect local = FUp ? QRect(0, 0, FUpDown->width(), half)
                                : QRect(0, half, FUpDown->width(), FUpDown->height() - half);
        return local.translated(FUpDown->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QAccessible::State state() const override
    {
        // A missing up-down counts as both disabled and invisible.
        QAccessible::State state;
        if (!FUpDown || !FUpDown->isEnabled())
            state.disabled = true;
        if (!FUpDown || !FUpDown->isVisible())
            state.invisible = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the action interface is offered; every other interface type gets nullptr.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return FUpDown && FUpDown->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction() || !FUpDown || !FUpDown->isEnabled())
            return;
        if (FUp)
            FUpDown->StepUp();
        else
            FUpDown->StepDown();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<TUpDown> FUpDown;
    bool FUp;
};

// An up-down: a spin control named after its field, that steps up and down,
// with its two arrows as children.
class TUpDownAccessible : public QAccessibleWidget
{
public:
    explicit TUpDownAccessible(TUpDown *upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox)
    {
        // Index 0 is the up arrow and index 1 the down arrow; child() and indexOfChild() rely on
        // this order. The registry owns each interface, and the destructor deletes it by id.
        for (int i = 0; i < 2; ++i)
            FArrowIds[i] = QAccessible::registerAccessibleInterface(new UpDownArrowAccessible(upDown, i == 0));
    }
    ~TUpDownAccessible() override
    {
        for (QAccessible::Id id : FArrowIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        // Any index other than 0 or 1 gives nullptr.
        return index == 0 || index == 1 ? QAccessible::accessibleInterface(FArrowIds[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < 2; ++i)
            if (QAccessible::accessibleInterface(FArrowIds[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // x and y are screen coordinates, matching the global rects that the arrows return.
        for (int i = 0; i < 2; ++i)
            if (QAccessibleInterface *arrow = child(i); arrow && arrow->rect().contains(x, y))
                return arrow;
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString own = QAccessibleWidget::text(kind);
        // Only an empty Name is replaced. Other kinds, and a name the program set, are returned
        // unchanged.
        if (kind != QAccessible::Name || !own.isEmpty())
            return own;
        // Named after the field it steps, which its label names.
        QLineEdit *field = static_cast<TUpDown *>(widget())->Associate();
        QAccessibleInterface *fieldInterface = field ? QAccessible::queryAccessibleInterface(field) : nullptr;
        // Without a field, or without an interface for it, the empty own name is returned.
        return fieldInterface ? fieldInterface->text(QAccessible::Name) : own;
    }

    QStringList actionNames() const override
    {
        // A disabled up-down offers no actions.
        return widget()->isEnabled() ? QStringList{increaseAction(), decreaseAction()} : QStringList{};
    }
    void doAction(const QString &actionName) override
    {
        if (!widget()->isEnabled())
            return;
        auto *upDown = static_cast<TUpDown *>(widget());
        if (actionName == increaseAction())
            upDown->StepUp();
        else if (actionName == decreaseAction())
            upDown->StepDown();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    std::array<QAccessible::Id, 2> FArrowIds{};
};

// The class name is compared first and then confirmed with qobject_cast. Any other class gets
// nullptr.
QAccessibleInterface *WidgetInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("TSpeedButton"))
        if (auto *button = qobject_cast<TSpeedButton *>(object))
            return new TSpeedButtonAccessible(button);
    if (className == QLatin1String("TUpDown"))
        if (auto *upDown = qobject_cast<TUpDown *>(object))
            return new TUpDownAccessible(upDown);
    return nullptr;
}
} // namespace

void InstallWidgetAccessibility()
{
    // A function-local static is initialized once, so repeated calls install the factory only
    // once.
    static const bool installed = [] {
        QAccessible::installFactory(WidgetInterface);
        return true;
    }();
    (void)installed;
}
