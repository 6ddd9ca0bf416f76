#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

// Turns SIGTERM, SIGINT and SIGHUP into a normal close of one window, so that
// the window's close handler runs (and saves what it saves) instead of the
// process dying on the spot. The signal handler only writes a byte into a
// socket pair; the window is closed from the event loop. One instance at a
// time; the previous signal dispositions come back when it is destroyed.
// When the window does not close (it could not save), a second signal quits
// the application, also while the window is still showing why.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QWidget *windowToClose, QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

signals:
    // A termination signal arrived (after the window was asked to close).
    void Received(int signalNumber);

private:
    void Drain();

    struct State;
    std::unique_ptr<State> FState;
    QPointer<QWidget> FWindow;
    bool FCloseAsked = false;
};
