#include "platform/notifications/DesktopNotifier.h"

#include "platform/notifications/BusProbe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <atomic>
#include <utility>

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
// How long a bus may take to answer its first handshake line.
constexpr int BusPatienceMs = 5000;

QDBusMessage NotifyCall(const DesktopNotification &notification)
{
    QVariantMap hints;
    if (!notification.DesktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), notification.DesktopEntry);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    // The summary is plain text by the protocol and goes as it is; the body
    // may be read as markup, so its text is escaped.
    call << notification.AppName << 0u << notification.AppIcon << notification.Summary
         << notification.Body.toHtmlEscaped() << QStringList() << hints << -1;
    return call;
}
} // namespace

// The thread that talks to the bus. It keeps a connection of its own, made
// on the first notification and made again after the bus went away.
class DesktopNotifier::BusThread : public QThread
{
public:
    explicit BusThread(QString busAddress) : FBusAddress(std::move(busAddress))
    {
        static std::atomic<int> count;
        FConnectionName = QStringLiteral("vespera-notifier-%1").arg(++count);
        FWorker = new QObject;
        FWorker->moveToThread(this);
        start();
    }

    ~BusThread() override
    {
        // After what was posted before: deliver that, then close and stop.
        QMetaObject::invokeMethod(
            FWorker,
            [this] {
                QDBusConnection::disconnectFromBus(FConnectionName);
                quit();
            },
            Qt::QueuedConnection);
        wait();
        // The thread has ended, so its object can go from here; a deleteLater
        // posted to a thread that has already finished would never run.
        delete FWorker;
    }

    void Post(const DesktopNotification &notification)
    {
        QMetaObject::invokeMethod(
            FWorker, [this, notification] { Deliver(notification); }, Qt::QueuedConnection);
    }

private:
    void Deliver(const DesktopNotification &notification)
    {
        // Connecting to a bus that never answers would hold this thread, and
        // the program's exit after it, for good: ask the bus first.
        const QString address =
            FBusAddress.isEmpty() ? qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS") : FBusAddress;
        if (!QDBusConnection(FConnectionName).isConnected() && !address.isEmpty()
            && !BusAnswers(address, BusPatienceMs))
            return;
        QDBusConnection bus = FBusAddress.isEmpty()
                                  ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, FConnectionName)
                                  : QDBusConnection::connectToBus(FBusAddress, FConnectionName);
        if (!bus.isConnected()) {
            // No bus, or it went away: forget the connection, so that the
            // next notification tries again.
            QDBusConnection::disconnectFromBus(FConnectionName);
            return;
        }
        // A plain send: the reply (or the error of a bus without the
        // service) is not waited for.
        bus.send(NotifyCall(notification));
    }

    const QString FBusAddress;
    QString FConnectionName;
    QObject *FWorker = nullptr;
};

DesktopNotifier::DesktopNotifier(QString busAddress) : FBusAddress(std::move(busAddress)) {}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Send(const DesktopNotification &notification)
{
    if (const DesktopNotificationSink &sink = SinkSeam().Replacement()) {
        sink(notification);
        return;
    }
    if (!FBusThread)
        FBusThread = std::make_unique<BusThread>(FBusAddress);
    FBusThread->Post(notification);
}

ReplaceableSeam<DesktopNotificationSink> &DesktopNotifier::SinkSeam()
{
    static ReplaceableSeam<DesktopNotificationSink> seam;
    return seam;
}
