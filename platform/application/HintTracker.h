#pragma once

#include <QObject>
#include <QString>

class QAction;

// The text a tooltip shows for a hint: everything before the first "|".
QString ShortHint(const QString &hint);
// The text the application's hint shows: everything after the first "|", or
// the whole hint when it has none.
QString LongHint(const QString &hint);

// Feeds the application's hint: Qt has no event for "the control under the
// pointer changed", so this filter, installed on the application, watches
// the pointer entering widgets and the highlighted item of open menus.
//
// A widget with a "Hint" property (the speed buttons) raises the hint event
// on every entry, even when its text equals the current hint, so that the
// hint handler can refresh the tooltip text before the tooltip shows. Other
// widgets and menu items use their "Hint" property or status tip and raise
// the event only when the text changes.
class HintTracker : public QObject
{
    Q_OBJECT
public:
    explicit HintTracker(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void MenuItemHovered(QAction *action);
};
