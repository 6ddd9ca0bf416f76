#pragma once

#include "app/SettingsSchema.h"
#include "app/TargetArrival.h"

#include <QMainWindow>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <utility>

class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class TIniFile;
class TPopupMenu;
class TSpeedButtonEx;

// The main window: the target line, the time left, five slot buttons, the
// main menu and the buttons' context menu. Its construction restores the
// state kept in Vespera.ini and its closing saves it.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // appDir stands in for the executable's directory (tests use a
    // temporary one); empty means the directory of the running executable.
    explicit TForm1(QWidget *owner = nullptr, const QString &appDir = QString());
    ~TForm1() override;

    // Components, by the names under which findChild() finds them.
    QLabel *Label1 = nullptr;          // target line
    QLabel *Label4 = nullptr;          // "あと"
    QFrame *Bevel1 = nullptr;
    QFrame *Bevel2 = nullptr;
    TSpeedButtonEx *SpeedButtonEx1 = nullptr;
    TSpeedButtonEx *SpeedButtonEx2 = nullptr;
    TSpeedButtonEx *SpeedButtonEx3 = nullptr;
    TSpeedButtonEx *SpeedButtonEx4 = nullptr;
    TSpeedButtonEx *SpeedButtonEx5 = nullptr;
    QLabel *Panel1 = nullptr;          // time left
    QTimer *Timer1 = nullptr;
    TPopupMenu *PopupMenu1 = nullptr;
    QAction *pmnuSet = nullptr;
    QAction *pmnuSeparate = nullptr;
    QAction *pmnuClear = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuFile_exit = nullptr;
    QMenu *mnuSetting = nullptr;
    QMenu *mnuSetTarget = nullptr;
    QAction *mnuSetTarget_1 = nullptr;
    QAction *mnuSetTarget_2 = nullptr;
    QAction *mnuSetTarget_3 = nullptr;
    QAction *mnuSetTarget_4 = nullptr;
    QAction *mnuSetTarget_5 = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuView_target = nullptr;
    QAction *mnuView_target_mode0 = nullptr;
    QAction *mnuView_target_mode1 = nullptr;
    QAction *mnuView_target_mode2 = nullptr;
    QMenu *mnuView_remainder = nullptr;
    QAction *mnuView_remainder_mode0 = nullptr;
    QAction *mnuView_remainder_mode1 = nullptr;
    QAction *mnuView_remainder_mode2 = nullptr;
    QAction *mnuView_remainder_mode3 = nullptr;
    QAction *mnuSetting_separater = nullptr;
    QAction *mnuVisible = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelp_about = nullptr;

    // Event handlers.
    void Timer1Timer(QObject *Sender);
    void FormResize(QObject *Sender);
    void FormClose(QObject *Sender);
    void FormDblClick(QObject *Sender);
    void mnuFile_exitClick(QObject *Sender);
    void mnuHelp_aboutClick(QObject *Sender);
    void mnuVisibleClick(QObject *Sender);
    void SetViewMode(QObject *Sender);
    void ChangeTarget(QObject *Sender);
    void SetTarget(QObject *Sender);
    void PopupMenu1Popup(QObject *Sender);
    void ClearTarget(QObject *Sender);

    // State shared with the countdown, the slot commands and the editor.
    int FTargetMode = 0;
    int FRemainderMode = 0;
    int FActiveTarget = 0;
    QString FAppDir;
    QString FActiveComment;
    QString FActiveDate;
    std::array<QString, SlotCount> FSlotComments;

    // The settings file: FAppDir + "Vespera.ini".
    QString IniFileName() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AppHint(QObject *Sender);

    // The button of slot n, or nullptr when there is none (n is not a slot number).
    TSpeedButtonEx *SlotButton(int slot) const;
    // Makes the registered slot n active with its comment and Date as stored.
    void ActivateSlot(const TIniFile &ini, int slot);
    // The entry of FSlotComments, and so the tooltip, of an unregistered slot.
    static QString NotSetComment();

    void CreateComponents();
    void CreateMainMenu();
    void CreatePopupMenu();
    void ConnectHandlers();
    void LoadSettings();

    // Window geometry is kept as the outer frame. The frame's margins are
    // known only once a window manager has framed the shown window, so the
    // outer size is applied again as soon as they are.
    void RestoreFrameGeometry(int top, int left, int height, int width);
    void FitOuterSize();
    std::optional<QSize> FPendingOuterSize;

    // The active slot and Date text whose conversion error was last
    // reported; the same failure is not reported again on every tick.
    std::optional<std::pair<int, QString>> FReportedBadDate;

    // Tells the user when the active target arrives.
    TargetArrival FTargetArrival{this};
};

// The main window, set before its constructor's own steps run.
extern TForm1 *Form1;
