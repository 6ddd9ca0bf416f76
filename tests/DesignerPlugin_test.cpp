#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <map>

TEST(DesignerPlugin, OffersTheThreeControlsInTheGroupVelk)
{
    QPluginLoader loader(QStringLiteral(VESPERA_DESIGNER_PLUGIN));
    auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();

    std::map<QString, QString> groups;
    for (QDesignerCustomWidgetInterface *widget : collection->customWidgets()) {
        groups[widget->name()] = widget->group();
        EXPECT_EQ(widget->includeFile(), "controls/" + widget->name() + ".h");
        // The widget box places what createWidget makes.
        QWidget form;
        const QWidget *created = widget->createWidget(&form);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(QString::fromLatin1(created->metaObject()->className()), widget->name());
    }
    EXPECT_EQ(groups, (std::map<QString, QString>{
                          {"TSpeedButtonEx", "Velk"}, {"TFolderTree", "Velk"}, {"TDriveComboEx", "Velk"}}));
}
