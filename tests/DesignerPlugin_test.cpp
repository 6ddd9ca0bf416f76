/*
 * Loads the Designer plugin from the path given by VESPERA_DESIGNER_PLUGIN and checks what the
 * widget box offers: three controls in one group, each with its include file and a widget of its
 * own class. A fixture then builds Designer's form editor, task menus and a form window in a
 * temporary settings folder. Controls are placed on the form as the widget box would place them.
 * The property editor must show only the published properties, and the task menu must offer no
 * item editor while the base widgets still have one.
 */
#include <QAction>
#include <QComboBox>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

QDesignerCustomWidgetCollectionInterface *Collection()
{
    // The loader is static, so the plugin is loaded once and its collection is shared by every
    // test.
    static QPluginLoader loader(QStringLiteral(VESPERA_DESIGNER_PLUGIN));
    return qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
}

TEST(DesignerPlugin, OffersTheThreeControlsInTheGroupVelk)
{
    ASSERT_NE(Collection(), nullptr);
    std::map<QString, QString> groups;
    for (QDesignerCustomWidgetInterface *widget : Collection()->customWidgets()) {
        groups[widget->name()] = widget->group();
        // Each include file is "controls/" plus the class name plus ".h".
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

// Designer's own form editor, task menus and a form window, with the
// plugin's controls placed on the form as the widget box places them.
class DesignerForm : public ::testing::Test
{
protected:
    DesignerForm()
    {
        // Must be set before the form editor is created, so that Designer reads and writes its
        // settings under the temporary folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FConfig.path()));  // Designer's settings stay here
        QDesignerComponents::initializeResources();
        Core.reset(QDesignerComponents::createFormEditor(nullptr));
        // The task menu extensions must be registered here, or TaskMenu() finds nothing for any
        // widget.
        QDesignerComponents::createTaskMenu(Core.get(), Core.get());
        new QDesignerIntegration(Core.get(), Core.get());
        Form = Core->formWindowManager()->createFormWindow();
        Form->setMainContainer(new QWidget);
        // Each plugin gets the core before any of its widgets is placed.
        for (QDesignerCustomWidgetInterface *widget : Collection()->customWidgets())
            widget->initialize(Core.get());
    }
    ~DesignerForm() override
    {
        // The form window is deleted first because it belongs to the core's form window manager.
        delete Form;
        Core.reset();
    }

    template <class Widget = QWidget>
    Widget *Place(const QString &className)
    {
        // Plugin classes are matched by name. The two base classes are created directly so their
        // defaults can be compared.
        QWidget *widget = nullptr;
        for (QDesignerCustomWidgetInterface *custom : Collection()->customWidgets()) {
            if (custom->name() == className)
                widget = custom->createWidget(Form->mainContainer());
        }
        if (!widget && className == QStringLiteral("QTreeWidget"))
            widget = new QTreeWidget(Form->mainContainer());
        if (!widget && className == QStringLiteral("QComboBox"))
            widget = new QComboBox(Form->mainContainer());
        // A widget the form does not manage gets no property sheet and no task menu from the
        // extension manager.
        Form->manageWidget(widget);
        return static_cast<Widget *>(widget);
    }
    std::set<QString> EditableProperties(QWidget *widget) const
    {
        std::set<QString> names;
        auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(Core->extensionManager(), widget);
        // Without a sheet the set stays empty. Entries hidden from the property editor are left
        // out.
        for (int i = 0; sheet && i < sheet->count(); ++i) {
            if (sheet->isVisible(i))
                names.insert(sheet->propertyName(i));
        }
        return names;
    }
    QDesignerTaskMenuExtension *TaskMenu(QWidget *widget) const
    {
        // Designer files its task menus under this internal extension id, not the public task-menu
        // id.
        return qobject_cast<QDesignerTaskMenuExtension *>(
            Core->extensionManager()->extension(widget, QStringLiteral("QDesignerInternalTaskMenuExtension")));
    }

    std::unique_ptr<QDesignerFormEditorInterface> Core;
    QDesignerFormWindowInterface *Form = nullptr;

private:
    QTemporaryDir FConfig;
};

TEST_F(DesignerForm, ThePropertyEditorShowsOnlyThePublishedProperties)
{
    // What Designer shows for the bases by itself.
    EXPECT_TRUE(EditableProperties(Place("QTreeWidget")).count(QStringLiteral("sortingEnabled")));
    EXPECT_TRUE(EditableProperties(Place("QComboBox")).count(QStringLiteral("editable")));

    // These are the QWidget properties every control keeps. Each control adds its own published
    // ones.
    const std::set<QString> common{"objectName", "geometry", "sizePolicy", "minimumSize", "maximumSize",
                                   "enabled",    "palette",  "font",       "focusPolicy"};
    std::set<QString> tree = common;
    tree.insert({"BorderStyle", "HideSelection", "Indent", "Drive"});
    EXPECT_EQ(EditableProperties(Place("TFolderTree")), tree);
    std::set<QString> combo = common;
    combo.insert({"DirList"});
    EXPECT_EQ(EditableProperties(Place("TDriveComboEx")), combo);

    // Hidden, not gone: the form still stores what is set in code.
    auto *folderTree = Place("TFolderTree");
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(Core->extensionManager(), folderTree);
    // The property stays in the sheet, only hidden from view.
    EXPECT_GE(sheet->indexOf(QStringLiteral("sortingEnabled")), 0);
}

TEST_F(DesignerForm, TheTaskMenuOffersNoItemEditor)
{
    // Designer's item editor for the bases.
    QDesignerTaskMenuExtension *treeMenu = TaskMenu(Place("QTreeWidget"));
    ASSERT_NE(treeMenu, nullptr);
    ASSERT_NE(treeMenu->preferredEditAction(), nullptr);
    const QString itemEditor = treeMenu->preferredEditAction()->text();
    // The tree widget's default edit action is Designer's item editor, so its text is the one the
    // plugin controls must not offer.
    EXPECT_TRUE(itemEditor.contains(QStringLiteral("Items")));

    for (const char *className : {"TFolderTree", "TDriveComboEx"}) {
        SCOPED_TRACE(className);
        QDesignerTaskMenuExtension *menu = TaskMenu(Place(QString::fromLatin1(className)));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->preferredEditAction(), nullptr);  // a double click opens nothing
        const QList<QAction *> actions = menu->taskActions();
        ASSERT_FALSE(actions.isEmpty());
        EXPECT_FALSE(actions.first()->isSeparator());
        // The controls' first task action equals the third action of a plain QTreeWidget. No
        // separator comes before it, and no action may open the item editor.
        EXPECT_EQ(actions.first()->text(), treeMenu->taskActions().at(2)->text());  // Designer's own come first
        for (const QAction *action : actions)
            EXPECT_NE(action->text(), itemEditor);
    }
}

} // namespace
