// The main window: its components and menus, the restoring of its state from
// Vespera.ini at construction and the saving of it when it closes.
#include "app/TForm1.h"

#include "app/FittingLabel.h"
#include "app/PixelFont.h"
#include "app/SettingsSchema.h"
#include "app/WindowPlacement.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/application/TApplication.h"
#include "platform/files/ExecutableDirectory.h"
#include "platform/ini/TIniFile.h"
#include "platform/widgets/TPopupMenu.h"
#include "platform/widgets/Tag.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>

TForm1 *Form1 = nullptr;

namespace {
QAction *AddItem(QMenu *menu, const char *name, const QString &caption, int tag = 0)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    SetTag(item, tag);
    return item;
}

QMenu *AddSubmenu(QWidget *parentMenu, const char *name, const QString &caption)
{
    auto *menu = new QMenu(caption, parentMenu);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("_item"));
    if (auto *bar = qobject_cast<QMenuBar *>(parentMenu))
        bar->addMenu(menu);
    else
        static_cast<QMenu *>(parentMenu)->addMenu(menu);
    return menu;
}

QAction *AddRadioItem(QMenu *menu, QActionGroup *group, const char *name, const QString &caption, int tag)
{
    QAction *item = AddItem(menu, name, caption, tag);
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

QFrame *CreateBevel(QWidget *parent, const char *name, int top)
{
    auto *bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bevel->setGeometry(0, top, 345, 2);
    return bevel;
}
} // namespace

TForm1::TForm1(QWidget *owner, const QString &appDir) : QMainWindow(owner)
{
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    CreateComponents();
    CreateMainMenu();
    CreatePopupMenu();
    ConnectHandlers();

    // Construction proper. The fields start at their declared values (0 and
    // empty texts).

    // The hint event keeps the buttons' tooltips on the slot comments.
    if (TApplication *application = Application())
        application->OnHint = [this](QObject *sender) { Guard([this, sender] { AppHint(sender); })(); };

    // The real executable's directory (links resolved, so a linked launcher
    // still finds the settings beside it), whatever bytes its path holds.
    // Left empty when it cannot be found: the settings file is then never
    // looked for anywhere else.
    FAppDir = appDir.isEmpty() ? ExecutableDirectory() : appDir;
    if (!FAppDir.isEmpty() && !FAppDir.endsWith(u'/'))
        FAppDir += u'/';

    LoadSettings();

    Timer1->start(100);
}

TForm1::~TForm1()
{
    // The application outlives the window: no hint may reach it afterwards.
    if (TApplication *application = Application())
        application->OnHint = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

QString TForm1::IniFileName() const
{
    return FAppDir + QStringLiteral("Vespera.ini");
}

void TForm1::CreateComponents()
{
    setWindowTitle(QStringLiteral("Tallyra"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(PixelFont(GothicFace(), 12));
    // The slot buttons' tooltips show also while an editor is the active window.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->resize(202, 104);
    // The smallest window that still shows the target line and the time left
    // beside "あと" (a stored size is never restored below it).
    client->setMinimumSize(88, 72);
    setCentralWidget(client);

    // The texts shown come from the settings file and the editor: plain text.
    Label1 = new QLabel(QStringLiteral("    "), client);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(PixelFont(QStringLiteral("Arial"), 19));
    Label1->move(4, 8);
    Label1->adjustSize();

    Label4 = new QLabel(QStringLiteral("あと"), client);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFont(PixelFont(GothicFace(), 19));
    Label4->setGeometry(4, 36, 33, 21);

    Bevel1 = CreateBevel(client, "Bevel1", 0);
    Bevel2 = CreateBevel(client, "Bevel2", 72);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    std::array<TSpeedButtonEx **, SlotCount> buttons{&SpeedButtonEx1, &SpeedButtonEx2, &SpeedButtonEx3,
                                                     &SpeedButtonEx4, &SpeedButtonEx5};
    for (int slot = 1; slot <= SlotCount; ++slot) {
        auto *button = new TSpeedButtonEx(client);
        const QString number = QString::number(slot);
        button->setObjectName(QStringLiteral("SpeedButtonEx") + number);
        button->setGeometry(4 + 40 * (slot - 1), 80, 33, 21);
        SetTag(button, slot);
        button->SetCaption(number);
        button->SetHint(number);
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->SetShowHint(true);
        button->SetPopupMenu(PopupMenu1);
        *buttons[slot - 1] = button;
    }

    // Its text shrinks rather than being clipped to a misleading number.
    Panel1 = new FittingLabel(client);
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(40, 32, 155, 33);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setFont(PixelFont(GothicFace(), 24, true));

    // Double clicks on the client area, the two labels and the panel toggle
    // the menus; the bevels and the buttons do not.
    for (QWidget *target : {client, static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label4),
                            static_cast<QWidget *>(Panel1)})
        target->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

void TForm1::CreateMainMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    mnuFile = AddSubmenu(bar, "mnuFile", QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFile_exit = AddItem(mnuFile, "mnuFile_exit", QStringLiteral("終了(&X)"));

    mnuSetting = AddSubmenu(bar, "mnuSetting", QStringLiteral("設定(&S)"));
    mnuSetTarget = AddSubmenu(mnuSetting, "mnuSetTarget", QStringLiteral("日時の登録・変更(&S)"));
    mnuSetTarget_1 = AddItem(mnuSetTarget, "mnuSetTarget_1", QStringLiteral("ボタン１"), 1);
    mnuSetTarget_2 = AddItem(mnuSetTarget, "mnuSetTarget_2", QStringLiteral("ボタン２"), 2);
    mnuSetTarget_3 = AddItem(mnuSetTarget, "mnuSetTarget_3", QStringLiteral("ボタン３"), 3);
    mnuSetTarget_4 = AddItem(mnuSetTarget, "mnuSetTarget_4", QStringLiteral("ボタン４"), 4);
    mnuSetTarget_5 = AddItem(mnuSetTarget, "mnuSetTarget_5", QStringLiteral("ボタン５"), 5);

    mnuView = AddSubmenu(mnuSetting, "mnuView", QStringLiteral("表示形式(&V)"));
    mnuView_target = AddSubmenu(mnuView, "mnuView_target", QStringLiteral("指定日"));
    auto *targetGroup = new QActionGroup(this);
    targetGroup->setObjectName(QStringLiteral("mnuView_target_group"));
    mnuView_target_mode0 = AddRadioItem(mnuView_target, targetGroup, "mnuView_target_mode0",
                                        QStringLiteral("コメント"), TargetModeComment);
    mnuView_target_mode1 = AddRadioItem(mnuView_target, targetGroup, "mnuView_target_mode1",
                                        QStringLiteral("年/月/日"), TargetModeDate);
    mnuView_target_mode2 = AddRadioItem(mnuView_target, targetGroup, "mnuView_target_mode2",
                                        QStringLiteral("年/月/日 時:分:秒"), TargetModeDateTime);
    mnuView_target_mode0->setChecked(true);

    mnuView_remainder = AddSubmenu(mnuView, "mnuView_remainder", QStringLiteral("残日数"));
    auto *remainderGroup = new QActionGroup(this);
    remainderGroup->setObjectName(QStringLiteral("mnuView_remainder_group"));
    mnuView_remainder_mode0 = AddRadioItem(mnuView_remainder, remainderGroup, "mnuView_remainder_mode0",
                                           QStringLiteral("日"), RemainderModeDays);
    mnuView_remainder_mode1 = AddRadioItem(mnuView_remainder, remainderGroup, "mnuView_remainder_mode1",
                                           QStringLiteral("日時"), RemainderModeHours);
    mnuView_remainder_mode2 = AddRadioItem(mnuView_remainder, remainderGroup, "mnuView_remainder_mode2",
                                           QStringLiteral("日時分"), RemainderModeMinutes);
    mnuView_remainder_mode3 = AddRadioItem(mnuView_remainder, remainderGroup, "mnuView_remainder_mode3",
                                           QStringLiteral("日時分秒"), RemainderModeSeconds);
    mnuView_remainder_mode0->setChecked(true);

    mnuSetting_separater = mnuSetting->addSeparator();
    mnuSetting_separater->setObjectName(QStringLiteral("mnuSetting_separater"));
    mnuVisible = AddItem(mnuSetting, "mnuVisible", QStringLiteral("ﾒﾆｭｰの非表示"));
    mnuVisible->setCheckable(true);

    mnuHelp = AddSubmenu(bar, "mnuHelp", QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelp_about = AddItem(mnuHelp, "mnuHelp_about", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
}

void TForm1::CreatePopupMenu()
{
    pmnuSet = AddItem(PopupMenu1, "pmnuSet", QStringLiteral("登録・変更"));
    pmnuSeparate = PopupMenu1->addSeparator();
    pmnuSeparate->setObjectName(QStringLiteral("pmnuSeparate"));
    pmnuClear = AddItem(PopupMenu1, "pmnuClear", QStringLiteral("クリア"));
}

void TForm1::ConnectHandlers()
{
    // Every handler runs through Guard: an error it raises reaches the error
    // display and the program goes on.
    connect(Timer1, &QTimer::timeout, this, Guard([this] { Timer1Timer(Timer1); }));

    for (TSpeedButtonEx *button : {SpeedButtonEx1, SpeedButtonEx2, SpeedButtonEx3, SpeedButtonEx4, SpeedButtonEx5})
        connect(button, &TSpeedButton::Click, this, Guard([this, button] { ChangeTarget(button); }));

    connect(PopupMenu1, &QMenu::aboutToShow, this, Guard([this] { PopupMenu1Popup(PopupMenu1); }));
    for (QAction *item : {pmnuSet, mnuSetTarget_1, mnuSetTarget_2, mnuSetTarget_3, mnuSetTarget_4, mnuSetTarget_5})
        connect(item, &QAction::triggered, this, Guard([this, item] { SetTarget(item); }));
    connect(pmnuClear, &QAction::triggered, this, Guard([this] { ClearTarget(pmnuClear); }));

    for (QAction *item : {mnuView_target_mode0, mnuView_target_mode1, mnuView_target_mode2, mnuView_remainder_mode0,
                          mnuView_remainder_mode1, mnuView_remainder_mode2, mnuView_remainder_mode3})
        connect(item, &QAction::triggered, this, Guard([this, item] { SetViewMode(item); }));

    connect(mnuVisible, &QAction::triggered, this, Guard([this] {
                // A checkable action checks itself before it reports the
                // trigger; the handler owns the check mark, so undo that.
                mnuVisible->setChecked(!mnuVisible->isChecked());
                mnuVisibleClick(mnuVisible);
            }));
    connect(mnuFile_exit, &QAction::triggered, this, Guard([this] { mnuFile_exitClick(mnuFile_exit); }));
    connect(mnuHelp_about, &QAction::triggered, this, Guard([this] { mnuHelp_aboutClick(mnuHelp_about); }));
}

void TForm1::LoadSettings()
{
    const TIniFile ini(IniFileName());
    const MainWindowSettings saved = ReadMainWindowSettings(ini);

    RestoreFrameGeometry(saved.Top, saved.Left, saved.Height, saved.Width);

    // mnuVisibleClick inverts the check mark, so start from the opposite.
    mnuVisible->setChecked(!saved.MenuHide);
    mnuVisibleClick(this);

    FActiveTarget = saved.ActiveTarget;

    // A stored mode that names no menu item falls back to the design's mode.
    FTargetMode = saved.TargetMode;
    auto *targetItem = findChild<QAction *>(QStringLiteral("mnuView_target_mode") + QString::number(FTargetMode));
    SetViewMode(targetItem ? targetItem : mnuView_target_mode0);

    FRemainderMode = saved.RemainderMode;
    auto *remainderItem = IsRemainderMode(FRemainderMode)
                              ? findChild<QAction *>(QStringLiteral("mnuView_remainder_mode")
                                                     + QString::number(FRemainderMode - RemainderModeDays))
                              : nullptr;
    SetViewMode(remainderItem ? remainderItem : mnuView_remainder_mode0);

    // Only slot numbers have a button; any other number means no active slot,
    // whatever sections the file holds.
    if (IsSlotNumber(FActiveTarget) && SlotRegistered(ini, FActiveTarget))
        ActivateSlot(ini, FActiveTarget);
    else
        FActiveTarget = 0;

    for (int slot = 1; slot <= SlotCount; ++slot)
        FSlotComments[slot - 1] = SlotRegistered(ini, slot) ? ReadSlotComment(ini, slot) : NotSetComment();

    if (TSpeedButtonEx *button = SlotButton(FActiveTarget)) {
        button->SetAllowAllUp(false);
        button->SetDown(true);
    }
}

void TForm1::RestoreFrameGeometry(int top, int left, int height, int width)
{
    // A stored frame may be out of reach (a screen since unplugged, a file
    // from another machine) or of a size that cannot be shown: restore it
    // within the window's minimum and on a screen.
    const QRect frame = RestoredFrame(left, top, width, height, minimumSizeHint());
    // move() places a window's frame; resize() sizes its inside, which for
    // now (no frame yet) is taken as the whole outer size.
    move(frame.topLeft());
    FPendingOuterSize = frame.size();
    resize(*FPendingOuterSize);
}

void TForm1::FitOuterSize()
{
    if (!FPendingOuterSize || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QSize margins(frame.width() - width(), frame.height() - height());
    if (margins.isNull())
        return;  // not framed yet (or never, without a window manager)
    const QSize outerSize = *FPendingOuterSize;
    FPendingOuterSize.reset();  // before the resize, whose event comes back here
    resize(outerSize - margins);
}

void TForm1::FormClose(QObject *)
{
    TIniFile ini(IniFileName());
    const QRect frame = frameGeometry();
    const MainWindowSettings state{.Top = frame.y(),
                                   .Left = frame.x(),
                                   .Height = frame.height(),
                                   .Width = frame.width(),
                                   .MenuHide = mnuVisible->isChecked(),
                                   .ActiveTarget = FActiveTarget,
                                   .TargetMode = FTargetMode,
                                   .RemainderMode = FRemainderMode};
    // Where the platform cannot tell the position, the stored one stays.
    WriteMainWindowSettings(ini, state, PlatformReportsWindowPosition());
}

void TForm1::closeEvent(QCloseEvent *event)
{
    try {
        FormClose(this);
    } catch (const std::exception &error) {
        // The state could not be saved: say so and stay open, so that the
        // next close tries every step again.
        event->ignore();
        ShowException(error);
        return;
    }
    event->accept();
    FPendingOuterSize.reset();
    // Closing the main window ends the program, even with editors open.
    QCoreApplication::quit();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FitOuterSize();
    Guard([this] { FormResize(this); })();
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    FitOuterSize();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FitOuterSize();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The client area counts only where no control covers it: a double
        // click that a bevel or a button passed on is not the window's.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == centralWidget() && centralWidget()->childAt(mouse->position().toPoint()))
            return false;
        Guard([this] { FormDblClick(this); })();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
