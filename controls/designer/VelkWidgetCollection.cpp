/*
 * Builds the plugin's widget list by running each control unit's Register routine while
 * registrations are diverted into this collection, giving one RegisteredWidget per class and page.
 * When Designer initializes an entry, two wrapping factories are installed for that class, one for
 * property sheets and one for task menus. Designer then shows only the published properties and
 * offers no item editor.
 */
#include "controls/designer/VelkWidgetCollection.h"

#include "controls/TDriveComboEx.h"
#include "controls/TFolderTree.h"
#include "controls/TSpeedButtonEx.h"
#include "controls/designer/FixedItemsTaskMenu.h"
#include "controls/designer/PublishedPropertySheet.h"
#include "controls/designer/WrappingExtensionFactory.h"

#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

#include <utility>

RegisteredWidget::RegisteredWidget(QString page, ComponentClass component, QObject *parent)
    : QObject(parent), FPage(std::move(page)), FComponent(std::move(component))
{
}

void RegisteredWidget::initialize(QDesignerFormEditorInterface *core)
{
    // A second call with the same form editor does nothing, so the factories are not registered
    // twice for it.
    if (FCore == core)
        return;
    FCore = core;
    // Registered after Designer's own, so they are asked first; they pass
    // on every object that is not of this class.
    QExtensionManager *manager = core->extensionManager();
    WrappingExtensionFactory<PublishedPropertySheet, QDesignerPropertySheetExtension>::Register(
        manager, FComponent.ClassName, QLatin1String(Q_TYPEID(QDesignerPropertySheetExtension)));
    // Registered under Designer's internal id, the one its own item editors are kept under, rather
    // than the public task menu id.
    WrappingExtensionFactory<FixedItemsTaskMenu, QDesignerTaskMenuExtension>::Register(
        manager, FComponent.ClassName, DesignerInternalTaskMenuId);
}

VelkWidgetCollection::VelkWidgetCollection(QObject *parent) : QObject(parent)
{
    // Collect the registrations, then put back whatever sink was there.
    const ScopedReplacement collecting(RegistrationSeam(), [this](const QString &page,
                                                                  const std::vector<ComponentClass> &classes) {
        // The sink receives a page with its classes. Each entry is a child of this collection, so
        // it is deleted together with the collection.
        for (const ComponentClass &component : classes)
            FWidgets.append(new RegisteredWidget(page, component, this));
    });
    SpeedButtonEx::Register();
    FolderTree::Register();
    DriveComboEx::Register();
}
