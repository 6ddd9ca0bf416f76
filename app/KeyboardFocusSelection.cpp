#include "app/KeyboardFocusSelection.h"

#include <QFocusEvent>
#include <QLineEdit>

KeyboardFocusSelection::KeyboardFocusSelection(QObject *parent) : QObject(parent) {}

void KeyboardFocusSelection::Install(QLineEdit *field)
{
    field->installEventFilter(this);
}

bool KeyboardFocusSelection::eventFilter(QObject *watched, QEvent *event)
{
    // Qt's line edits select their text themselves on Tab, Shift+Tab and
    // shortcuts; the focus a window gives when it comes up is left to us.
    if (event->type() != QEvent::FocusIn
        || static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
        return false;
    // Only the first activation: coming back to the window keeps the field
    // as it was left.
    if (!FWindowActivated)
        if (auto *field = qobject_cast<QLineEdit *>(watched))
            field->selectAll();
    FWindowActivated = true;
    return false;
}
