#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class TPopupMenu;

// A flat toggle button in the manner of a speed-button group. Buttons with
// the same non-zero GroupIndex and the same parent form one group:
//  1. at most one is down; putting one down puts the others up (no event);
//  2. the group shares one AllowAllUp flag;
//  3. SetDown(false) on a down button is refused while AllowAllUp is false;
//     SetDown never raises Click;
//  4. a left click (pressed and released over the button) toggles Down under
//     rule 3 and then always emits Click(); released away does nothing;
//  5. the right button never changes the group; releasing it over the button
//     opens PopupMenu at the pointer with PopupComponent set to the button.
// The tooltip shows Hint up to its first "|"; an empty hint shows none.
// With GroupIndex 0 the button is a plain push button: it is never down.
// Screen readers see a toggle button named by its caption, with its pressed
// state, the tooltip as description, and the press and menu actions.
class TSpeedButton : public QWidget
{
    Q_OBJECT
    // Read by the application's hint tracker as the control's hint.
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
public:
    explicit TSpeedButton(QWidget *parent = nullptr);
    ~TSpeedButton() override;

    QString Caption() const;
    void SetCaption(const QString &caption);

    // Joining a group takes over the group's AllowAllUp; a down button that
    // joins puts the group's other buttons up.
    int GroupIndex() const;
    void SetGroupIndex(int groupIndex);

    bool AllowAllUp() const;
    void SetAllowAllUp(bool allowAllUp);

    bool Down() const;
    void SetDown(bool down);

    QString Hint() const;
    void SetHint(const QString &hint);

    bool ShowHint() const;
    void SetShowHint(bool showHint);

    // The text the tooltip shows now: the hint up to its first "|", or
    // nothing when ShowHint is off.
    QString ToolTipText() const;

    // What a left click does: toggles Down under the group rules, then Click.
    void Press();
    // What a right click does: opens PopupMenu (if any) at globalPos with
    // PopupComponent set to this button.
    void OpenPopupMenu(const QPoint &globalPos);

signals:
    void Click();

protected:
    // Published by TSpeedButtonEx.
    TPopupMenu *PopupMenu() const;
    void SetPopupMenu(TPopupMenu *menu);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;

private:
    // The other buttons of this button's group (empty outside a group).
    QList<TSpeedButton *> GroupMates() const;
    // Puts the down ones among buttons up, without an event.
    static void PutUp(const QList<TSpeedButton *> &buttons);
    // Sets the pressed state itself, leaving the group to the caller.
    void SetDownState(bool down);
    void ShowToolTip(const QPoint &globalPos);

    struct State;
    std::unique_ptr<State> FState;

    // Offers the menu action only where a menu is attached.
    friend class TSpeedButtonAccessible;
};
