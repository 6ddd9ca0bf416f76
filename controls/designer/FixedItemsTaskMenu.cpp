/*
 * Forwards the two task menu calls to Designer's own menu. For tree, list and table widgets and
 * combo boxes it drops the item editor: there is no preferred edit action, and that action is
 * removed from the list together with the separator after it. Other widgets get Designer's menu
 * unchanged. Both calls return nothing when Designer's menu has been destroyed or is not a task
 * menu.
 */
#include "controls/designer/FixedItemsTaskMenu.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

// The widgets whose menus Designer opens with an item editor (its preferred
// edit action, also what a double click in the form opens).
static bool OffersItemEditor(const QObject *widget)
{
    return qobject_cast<const QTreeWidget *>(widget) || qobject_cast<const QListWidget *>(widget)
           || qobject_cast<const QTableWidget *>(widget) || qobject_cast<const QComboBox *>(widget);
}

QAction *FixedItemsTaskMenu::preferredEditAction() const
{
    const auto *menu = qobject_cast<QDesignerTaskMenuExtension *>(FMenu);
    return menu && !OffersItemEditor(FWidget) ? menu->preferredEditAction() : nullptr;
}

QList<QAction *> FixedItemsTaskMenu::taskActions() const
{
    const auto *menu = qobject_cast<QDesignerTaskMenuExtension *>(FMenu);
    if (!menu)
        return {};
    QList<QAction *> actions = menu->taskActions();
    if (!OffersItemEditor(FWidget))
        return actions;
    // indexOf gives -1 when the preferred action is not in the list, and the list is then returned
    // as it is.
    const qsizetype editor = actions.indexOf(menu->preferredEditAction());
    if (editor >= 0) {
        actions.removeAt(editor);
        // After removeAt, the action that followed the editor has moved into slot editor. The
        // bounds check covers an editor action that was last in the list.
        if (editor < actions.size() && actions[editor]->isSeparator())
            actions.removeAt(editor);
    }
    return actions;
}
