#pragma once

#include "platform/palette/ComponentPalette.h"

#include <QObject>
#include <QPointer>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

// One class registered on a palette page, as the Designer's widget box sees it.
class RegisteredWidget : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    RegisteredWidget(QString page, ComponentClass component, QObject *parent);

    QString name() const override { return FComponent.ClassName; }
    QString group() const override { return FPage; }
    QString toolTip() const override { return FComponent.ClassName; }
    QString whatsThis() const override { return FComponent.ClassName; }
    QString includeFile() const override { return FComponent.IncludeFile; }
    QIcon icon() const override { return QIcon(); }
    bool isContainer() const override { return false; }
    QWidget *createWidget(QWidget *parent) override { return FComponent.Create(parent); }

    // Puts in Designer what its defaults get wrong for the class: only the
    // published properties in the property editor, and no item editor.
    bool isInitialized() const override { return !FCore.isNull(); }
    void initialize(QDesignerFormEditorInterface *core) override;

private:
    QString FPage;
    ComponentClass FComponent;
    QPointer<QDesignerFormEditorInterface> FCore;  // the form editor it was set up in
};

// The controls of this library for the Designer: whatever their units'
// Register routines put on the palette, grouped by palette page.
class VelkWidgetCollection : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit VelkWidgetCollection(QObject *parent = nullptr);

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return FWidgets; }

private:
    QList<QDesignerCustomWidgetInterface *> FWidgets;  // children of this object
};
