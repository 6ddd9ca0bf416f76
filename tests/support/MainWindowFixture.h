#pragma once

#include "app/TForm1.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

// A main window on a temporary directory that stands in for the program's
// own, with helpers for its Vespera.ini.
class MainWindowFixture : public ::testing::Test
{
protected:
    QString AppDir() const { return FDir.path() + QStringLiteral("/"); }
    QString IniPath() const { return AppDir() + QStringLiteral("Vespera.ini"); }

    void WriteIni(const QByteArray &content) const
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Takes every write permission from Vespera.ini, so that saving it fails.
    void MakeIniReadOnly() const
    {
        ASSERT_TRUE(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    QStringList IniLines() const
    {
        QFile file(IniPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // A new main window reading the current file; its timer is stopped so
    // that only the ticks a test makes happen.
    std::unique_ptr<TForm1> OpenForm() const
    {
        auto form = std::make_unique<TForm1>(nullptr, AppDir());
        form->Timer1->stop();
        return form;
    }

    // Whether the menus are hidden, by the check mark of mnuVisible; the three
    // menus of the bar and Bevel1 are expected to agree with it.
    static bool MenusHidden(const TForm1 &form)
    {
        const bool hidden = form.mnuVisible->isChecked();
        EXPECT_EQ(form.mnuFile->menuAction()->isVisible(), !hidden);
        EXPECT_EQ(form.mnuSetting->menuAction()->isVisible(), !hidden);
        EXPECT_EQ(form.mnuHelp->menuAction()->isVisible(), !hidden);
        EXPECT_EQ(form.Bevel1->isHidden(), hidden);
        return hidden;
    }

    QTemporaryDir FDir;
};
