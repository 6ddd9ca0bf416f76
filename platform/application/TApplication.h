#pragma once

#include "platform/seams/ReplaceableSeam.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

// What a message box asks for. Every modal box of the program (the error
// display, the about box) goes through one replaceable sink, so tests can
// record the boxes instead of opening them.
struct MessageBoxRequest
{
    enum class Icon { None, Error };
    QString Text;
    QString Caption;
    Icon BoxIcon = Icon::None;
};
using MessageBoxSink = std::function<void(const MessageBoxRequest &)>;

// The application object: title, error display, message boxes and the hint
// event. Event handlers run through Guard(), the one place where errors that
// escape a handler are caught and shown; the program then goes on.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    QString Title() const;
    void SetTitle(const QString &title);

    // Shows the error's message with the title as caption, an error icon and
    // OK; a full stop is appended by MessageWithFullStop().
    void ShowException(const std::exception &error);

    // A modal box owned by the application (OK only). The text is shown as
    // plain text, cut to what a box can show.
    void MessageBox(const QString &text, const QString &caption, MessageBoxRequest::Icon icon);

    // The sink behind every message box; without a replacement, the real
    // modal QMessageBox.
    static ReplaceableSeam<MessageBoxSink> &MessageBoxSeam();

    // The application's current hint text. OnHint is raised each time it
    // changes (the pointer moves onto a control, a menu item is highlighted).
    QString Hint() const { return FHint; }
    void SetHint(const QString &hint);
    // Sets the hint text and raises OnHint even when the text is unchanged:
    // the pointer entered a control whose tooltip must be refreshed first.
    void ActivateHint(const QString &hint);
    std::function<void(QObject *sender)> OnHint;

    // Backstop for errors thrown from event handlers that did not go through
    // Guard(): shows them instead of ending the program.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    QString FHint;
};

// The application object, or nullptr when none is a TApplication.
TApplication *Application();

// The error display's text: a full stop is appended unless the text is
// empty or ends in a character whose code is at most that of ".".
QString MessageWithFullStop(const QString &message);

// Shows an error through the application's error display (works also before
// or without a TApplication, through the same sink).
void ShowException(const std::exception &error);

// Wraps an event handler (called with no arguments; bind the sender in the
// lambda) so that an error escaping it reaches the error display and the
// program goes on. Connect the result to a signal or call it directly.
template <class Handler>
auto Guard(Handler handler)
{
    return [handler = std::move(handler)]() mutable {
        try {
            handler();
        } catch (const std::exception &error) {
            ShowException(error);
        }
    };
}
