#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtDesigner/QDesignerTaskMenuExtension>

// Designer keeps its own task menus (the item editors of item views and
// combo boxes among them) under this id rather than the public one.
inline const QString DesignerInternalTaskMenuId = QStringLiteral("QDesignerInternalTaskMenuExtension");

// Designer's task menu for a control whose items are its own (read from the
// shell, never set in a form): the menu Designer would show, without its item
// editor. For item widgets and combo boxes the item editor is the menu's
// preferred edit action (also what a double click in the form opens),
// followed by a separator.
class FixedItemsTaskMenu : public QObject, public QDesignerTaskMenuExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    FixedItemsTaskMenu(QObject *widget, QObject *underlying, QObject *parent)
        : QObject(parent), FWidget(widget), FMenu(underlying)
    {
    }

    QAction *preferredEditAction() const override;
    QList<QAction *> taskActions() const override;

private:
    QPointer<QObject> FWidget;
    QPointer<QObject> FMenu;  // Designer's, owned by its factory
};
