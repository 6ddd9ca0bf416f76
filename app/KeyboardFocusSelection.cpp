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
    if (event->type() != QEvent::FocusIn)
        return false;
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field)
        return false;
    switch (static_cast<QFocusEvent *>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        field->selectAll();
        break;
    case Qt::ActiveWindowFocusReason:
        // Only the focus the window gives when it first comes up.
        if (!FWindowActivated)
            field->selectAll();
        FWindowActivated = true;
        break;
    default:
        break;
    }
    return false;
}
