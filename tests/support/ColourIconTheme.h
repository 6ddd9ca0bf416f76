#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// A freedesktop icon theme of solid 16 x 16 squares, one colour per icon
// name, made the application's theme before any icon is asked for: which
// icon was drawn can then be read off the pixels.
class ColourIconTheme : public ::testing::Environment
{
public:
    explicit ColourIconTheme(std::vector<std::pair<QString, QColor>> icons) : FIcons(std::move(icons)) {}

    void SetUp() override
    {
        const QString theme = FDir.path() + QStringLiteral("/VelkTest");
        QDir().mkpath(theme + QStringLiteral("/16x16/icons"));
        QFile index(theme + QStringLiteral("/index.theme"));
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=VelkTest\nDirectories=16x16/icons\n\n"
                    "[16x16/icons]\nSize=16\nType=Fixed\n");
        index.close();
        for (const auto &[name, colour] : FIcons) {
            QImage square(16, 16, QImage::Format_ARGB32);
            square.fill(colour);
            square.save(theme + QStringLiteral("/16x16/icons/") + name + QStringLiteral(".png"));
        }
        QIcon::setThemeSearchPaths({FDir.path()});
        QIcon::setThemeName(QStringLiteral("VelkTest"));
    }

    // The colour in the middle of an icon as drawn at 16 x 16.
    static QColor ColourOf(const QIcon &icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

private:
    std::vector<std::pair<QString, QColor>> FIcons;
    QTemporaryDir FDir;
};
