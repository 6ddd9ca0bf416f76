#include "platform/application/HintTracker.h"

#include "platform/application/TApplication.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>
#include <QWidget>

QString ShortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

HintTracker::HintTracker(QObject *parent) : QObject(parent) {}

namespace {
// A widget's or menu item's own hint: its "Hint" property where it has one,
// else its status tip.
template <class WidgetOrAction>
QString HintOf(const WidgetOrAction *object)
{
    if (!object)
        return QString();
    const QVariant hint = object->property("Hint");
    return hint.isValid() ? LongHint(hint.toString()) : object->statusTip();
}
} // namespace

bool HintTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (TApplication *application = Application(); application && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            if (widget->property("Hint").isValid())
                application->ActivateHint(HintOf(widget));
            else
                application->SetHint(HintOf(widget));
        }
        break;
    case QEvent::Leave:
        // Qt sends no Enter to a parent the pointer returns to, so leaving a
        // child hands the hint back to the parent. A sibling being entered
        // follows with its own Enter.
        if (TApplication *application = Application(); application && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            application->SetHint(widget->isWindow() ? QString() : HintOf(widget->parentWidget()));
        }
        break;
    case QEvent::Show:
        // A menu or menu bar about to show: follow its highlighted item.
        // Unique, as a menu shows many times.
        if (auto *menu = qobject_cast<QMenu *>(watched))
            connect(menu, &QMenu::hovered, this, &HintTracker::MenuItemHovered, Qt::UniqueConnection);
        else if (auto *bar = qobject_cast<QMenuBar *>(watched))
            connect(bar, &QMenuBar::hovered, this, &HintTracker::MenuItemHovered, Qt::UniqueConnection);
        break;
    default:
        break;
    }
    return false;
}

void HintTracker::MenuItemHovered(QAction *action)
{
    TApplication *application = Application();
    if (application && action)
        application->SetHint(HintOf(action));
}
