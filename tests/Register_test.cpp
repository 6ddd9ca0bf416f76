// Each control's Register: what it puts on the palette, under which page,
// with the header a form includes, and a factory that makes the control.
#include "controls/TDriveComboEx.h"
#include "controls/TFolderTree.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/palette/ComponentPalette.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(Register, PutsEachControlOnThePaletteVelk)
{
    // One row per control: its Register function, and what the palette entry and the created
    // widget must show.
    struct Row
    {
        const char *Name;
        void (*Register)();
        const char *ClassName;
        const char *IncludeFile;
        const char *PublishedProperty;  // reachable by name, as a form description needs
    };
    const Row rows[] = {
        {"speed button", SpeedButtonEx::Register, "TSpeedButtonEx", "controls/TSpeedButtonEx.h", "PopupMenu"},
        {"folder tree", FolderTree::Register, "TFolderTree", "controls/TFolderTree.h", "Drive"},
        {"drive combo", DriveComboEx::Register, "TDriveComboEx", "controls/TDriveComboEx.h", "DirList"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<std::pair<QString, ComponentClass>> registered;
        {
            // While this replacement is in place, each class that Register hands to the seam is
            // recorded with its page and does not reach the real palette; the inner block ends the
            // replacement before the checks run.
            const ScopedReplacement collecting(RegistrationSeam(), [&](const QString &page,
                                                                       const std::vector<ComponentClass> &classes) {
                for (const ComponentClass &component : classes)
                    registered.emplace_back(page, component);
            });
            row.Register();
        }

        // Each Register must add exactly one class, so no entry or a second one fails here.
        ASSERT_EQ(registered.size(), 1u);
        const auto &[page, component] = registered[0];
        EXPECT_EQ(page, QStringLiteral("Velk"));
        EXPECT_EQ(component.ClassName, QLatin1String(row.ClassName));
        EXPECT_EQ(component.IncludeFile, QLatin1String(row.IncludeFile));
        QWidget parent;
        // The factory must give the widget the parent it is passed, so the parent owns it and
        // deletes it at the end of the iteration.
        QWidget *created = component.Create(&parent);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->metaObject()->className(), QLatin1String(row.ClassName));
        EXPECT_EQ(created->parentWidget(), &parent);
        // property() returns an invalid QVariant for a name the object does not have, so this
        // proves the property can be reached by name, not that it holds any value.
        EXPECT_TRUE(created->property(row.PublishedProperty).isValid());
    }
}

} // namespace
