// The window commands that are not about target slots: display modes, the
// hidden menu, resizing, exit and the about box.
#include "app/SettingsSchema.h"
#include "app/TForm1.h"

#include "platform/application/TApplication.h"
#include "platform/widgets/Tag.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>

void TForm1::SetViewMode(QObject *Sender)
{
    auto *item = qobject_cast<QAction *>(Sender);
    if (!item)
        return;
    item->setChecked(true);  // its radio group clears the others
    const int mode = Tag(item);
    if (IsRemainderMode(mode))
        FRemainderMode = mode;
    else
        FTargetMode = mode;
}

void TForm1::mnuVisibleClick(QObject *)
{
    const bool hide = !mnuVisible->isChecked();
    mnuVisible->setChecked(hide);
    mnuFile->menuAction()->setVisible(!hide);
    mnuSetting->menuAction()->setVisible(!hide);
    mnuHelp->menuAction()->setVisible(!hide);
    Bevel1->setVisible(!hide);
}

void TForm1::FormDblClick(QObject *)
{
    mnuVisibleClick(this);
}

void TForm1::FormResize(QObject *)
{
    // The outer width, frame included: the bevels run past the client area.
    const int outerWidth = frameGeometry().width();
    Bevel1->resize(outerWidth, Bevel1->height());
    Bevel2->resize(outerWidth, Bevel2->height());
    Panel1->resize(outerWidth - Panel1->x() - 15, Panel1->height());
}

void TForm1::mnuFile_exitClick(QObject *)
{
    close();
}

void TForm1::mnuHelp_aboutClick(QObject *)
{
    Application()->MessageBox(QStringLiteral("Tallyra Ver 1.00\n(C) 2026 The Vespera developers"),
                              QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), MessageBoxRequest::Icon::None);
}
