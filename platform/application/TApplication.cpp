/*
 * Implements the application object. Construction installs the hint tracker. Every message box,
 * from either ShowException, goes through one seam: its replacement, when set, gets the request
 * instead of a modal QMessageBox. An error's text comes from Message() for the program's own
 * exceptions, else from what() read as UTF-8; it gets a full stop and is cut to
 * MessageDisplayLimit. SetHint raises OnHint only when the text changes, ActivateHint every time.
 */
#include "platform/application/TApplication.h"

#include "platform/application/HintTracker.h"
#include "platform/errors/Exception.h"
#include "platform/text/DisplayText.h"

#include <QMessageBox>
#include <utility>

namespace {
QString MessageOf(const std::exception &error)
{
    // The program's own errors keep their QString message, so they skip the UTF-8 round trip that
    // what() would need.
    if (const auto *own = dynamic_cast<const Exception *>(&error))
        return own->Message();
    return QString::fromUtf8(error.what());
}

void ShowModalBox(const MessageBoxRequest &request)
{
    const auto icon = request.BoxIcon == MessageBoxRequest::Icon::Error ? QMessageBox::Critical
                                                                        : QMessageBox::NoIcon;
    QMessageBox box(icon, request.Caption, request.Text, QMessageBox::Ok, QApplication::activeWindow());
    // Messages carry texts from the settings file and the editor: never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Raises the hint event as the pointer moves over controls and menus.
    installEventFilter(new HintTracker(this));
}

TApplication::~TApplication()
{
    // Cleared first, so that a hint raised during the rest of the teardown reaches no handler.
    OnHint = nullptr;
}

QString TApplication::Title() const
{
    return applicationName();
}

void TApplication::SetTitle(const QString &title)
{
    // The application name, not the display name: Qt would append a display
    // name to every window caption.
    setApplicationName(title);
}

void TApplication::ShowException(const std::exception &error)
{
    MessageBox(MessageWithFullStop(MessageOf(error)), Title(), MessageBoxRequest::Icon::Error);
}

void TApplication::MessageBox(const QString &text, const QString &caption, MessageBoxRequest::Icon icon)
{
    const MessageBoxRequest request{CutForDisplay(text, MessageDisplayLimit), caption, icon};
    // The replacement is looked up on each call, so a test may install or remove its sink at any
    // time.
    if (const MessageBoxSink &sink = MessageBoxSeam().Replacement())
        sink(request);
    else
        ShowModalBox(request);
}

ReplaceableSeam<MessageBoxSink> &TApplication::MessageBoxSeam()
{
    // A function-local static is built on first use, so the free ShowException can use it before
    // any TApplication exists.
    static ReplaceableSeam<MessageBoxSink> seam;
    return seam;
}

void TApplication::SetHint(const QString &hint)
{
    if (hint != FHint)
        ActivateHint(hint);
}

void TApplication::ActivateHint(const QString &hint)
{
    FHint = hint;
    if (OnHint)
        OnHint(this);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
        // The event counts as unhandled and the event loop goes on.
        return false;
    }
}

TApplication *Application()
{
    return qobject_cast<TApplication *>(QCoreApplication::instance());
}

QString MessageWithFullStop(const QString &message)
{
    // "Saved." and "Done!" stay as they are, since '.' and '!' have codes no higher than '.'.
    // "Error" becomes "Error.", and so does a text ending in a Japanese character, whose code lies
    // far above.
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void ShowException(const std::exception &error)
{
    if (TApplication *application = Application()) {
        application->ShowException(error);
        return;
    }
    // No application object: same text, caption-less, through the same sink.
    const MessageBoxRequest request{CutForDisplay(MessageWithFullStop(MessageOf(error)), MessageDisplayLimit),
                                    QString(), MessageBoxRequest::Icon::Error};
    // With no replacement there is no modal box here, as none can open without an application.
    if (const MessageBoxSink &sink = TApplication::MessageBoxSeam().Replacement())
        sink(request);
}
