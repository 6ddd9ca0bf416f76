// A notification service for tests: owns org.freedesktop.Notifications on
// the session bus and writes every Notify call it receives to standard
// output, one JSON object a line, in the order the calls arrive. It ends
// when its standard input closes.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>
#include <unistd.h>

// Q_CLASSINFO makes the slots exported below answer under the interface name
// org.freedesktop.Notifications.
class NotificationRecorder : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    // Writes one compact JSON line for the call and returns the next id from FLastId; replacesId
    // is only recorded, never reused as the answer.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        QJsonObject hintTexts;
        // Each hint value becomes its QVariant::toString() text, so the JSON holds only strings.
        for (auto hint = hints.cbegin(); hint != hints.cend(); ++hint)
            hintTexts.insert(hint.key(), hint.value().toString());
        // replacesId is widened to qint64 because QJsonValue has no unsigned constructor.
        const QJsonObject call{{"appName", appName},
                               {"replacesId", qint64(replacesId)},
                               {"appIcon", appIcon},
                               {"summary", summary},
                               {"body", body},
                               {"actions", QJsonArray::fromStringList(actions)},
                               {"hints", hintTexts},
                               {"expireTimeout", expireTimeout}};
        std::fputs(QJsonDocument(call).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
        // Standard output to a pipe is fully buffered, so without this flush the reading test
        // would not see the line until later.
        std::fflush(stdout);
        // Ids start at 1: the first call returns 1, the second 2.
        return ++FLastId;
    }

    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

    // QtDBus sends the non-const reference parameters as output arguments after the returned name.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("NotificationRecorder");
    }

    // Does nothing and sends no NotificationClosed signal.
    void CloseNotification(uint) {}

private:
    uint FLastId = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationRecorder recorder;
    // The object is exported before the name is taken, so the service is usable once it is owned;
    // if another process already owns the name, the program exits with 1.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                            QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "cannot own org.freedesktop.Notifications: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // Ends when the test that started it closes its standard input, or dies.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[256];
        // Reading drains the pending input so the notifier does not fire again for it; end of
        // input (0) or an error (negative) quits.
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
    });
    return application.exec();
}

#include "NotificationRecorder.moc"
