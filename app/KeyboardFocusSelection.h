#pragma once

#include <QObject>

class QLineEdit;

// Selects a single-line field's whole text when the field takes the focus
// from the keyboard, as fields of desktop dialogs do, so that typing replaces
// it: by Tab or Shift+Tab, by a shortcut, or as the field the window puts the
// focus in when it is first activated. A click keeps the caret where it
// lands, and coming back to the window keeps the field as it was left.
//
// One instance per window, installed on each of its fields.
class KeyboardFocusSelection : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardFocusSelection(QObject *parent = nullptr);

    void Install(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FWindowActivated = false;
};
