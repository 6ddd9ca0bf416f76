#pragma once

#include <QMenu>
#include <QPointer>

// A context menu that knows the control it was opened for. The control sets
// PopupComponent before the menu shows; the menu's aboutToShow() is its
// OnPopup event.
class TPopupMenu : public QMenu
{
    Q_OBJECT
public:
    using QMenu::QMenu;

    QObject *PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(QObject *component) { FPopupComponent = component; }

private:
    QPointer<QObject> FPopupComponent;
};
