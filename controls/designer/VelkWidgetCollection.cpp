#include "controls/designer/VelkWidgetCollection.h"

#include "controls/TDriveComboEx.h"
#include "controls/TFolderTree.h"
#include "controls/TSpeedButtonEx.h"

#include <utility>

RegisteredWidget::RegisteredWidget(QString page, ComponentClass component, QObject *parent)
    : QObject(parent), FPage(std::move(page)), FComponent(std::move(component))
{
}

VelkWidgetCollection::VelkWidgetCollection(QObject *parent) : QObject(parent)
{
    // Collect the registrations, then put back whatever sink was there.
    struct SinkRestorer
    {
        RegistrationSink Previous;
        ~SinkRestorer() { SetRegistrationSink(std::move(Previous)); }
    } restorer{SetRegistrationSink([this](const QString &page, const std::vector<ComponentClass> &classes) {
        for (const ComponentClass &component : classes)
            FWidgets.append(new RegisteredWidget(page, component, this));
    })};
    SpeedButtonEx::Register();
    FolderTree::Register();
    DriveComboEx::Register();
}
