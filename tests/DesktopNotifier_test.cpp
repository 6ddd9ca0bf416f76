// Arrival notices on a real bus: the test runs on a private session bus
// (dbus-run-session) with a small notification service of its own, or with
// none, or against a bus that never answers.
#include "app/TForm1.h"
#include "controls/TSpeedButtonEx.h"
#include "platform/application/TApplication.h"
#include "platform/notifications/BusProbe.h"
#include "platform/notifications/DesktopNotifier.h"
#include "tests/support/CountdownTarget.h"
#include "tests/support/FixedNow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/RecordingSink.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString NotificationService = QStringLiteral("org.freedesktop.Notifications");
constexpr int PatienceMs = 20000;

// A main window on slots due at 12:00:00 and 12:00:30, ticked by hand, with
// the notification service (NotificationRecorder) started on demand.
class NotificationBusTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            << "run this test on a private bus: dbus-run-session -- "
            << QCoreApplication::applicationFilePath().toStdString();
        WriteIni("[Common]\nActiveTarget=1\n"
                 "[Target1]\nComment=試験 <A&B>|明日の午後\nDate=2024/6/15 12:0:0\n"
                 "[Target2]\nComment=会議\nDate=2024/6/15 12:0:30\n");
    }

    void TearDown() override
    {
        Form.reset();  // hands over what it still has for the bus
        if (Service.state() != QProcess::NotRunning) {
            Service.closeWriteChannel();
            if (!Service.waitForFinished(PatienceMs))
                Service.kill();
        }
    }

    void StartService()
    {
        Service.start(QStringLiteral(NOTIFICATION_RECORDER), {});
        ASSERT_TRUE(Service.waitForStarted(PatienceMs));
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        ASSERT_NE(bus, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus->isServiceRegistered(NotificationService).value(); },
                                    PatienceMs))
            << Service.readAllStandardError().toStdString();
    }

    void OpenClock()
    {
        Form = OpenForm();
        Form->FRemainderMode = 13;
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    void Tick(double secondsAfterTwelve)
    {
        Clock.Set(SecondsBefore(-secondsAfterTwelve));
        Guard([this] { Form->Timer1Timer(Form->Timer1); })();
    }

    void ClickSlot(int slot)
    {
        QTest::mouseClick(Form->findChild<TSpeedButtonEx *>(QStringLiteral("SpeedButtonEx") + QString::number(slot)),
                          Qt::LeftButton);
    }

    // The Notify calls the service has received so far, once it has at
    // least count of them (or its patience ran out).
    std::vector<QJsonObject> WaitForCalls(size_t count)
    {
        // The caller checks the count.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                FOutput += Service.readAllStandardOutput();
                return size_t(FOutput.count('\n')) >= count;
            },
            PatienceMs));
        std::vector<QJsonObject> calls;
        for (const QByteArray &line : FOutput.split('\n'))
            if (!line.isEmpty())
                calls.push_back(QJsonDocument::fromJson(line).object());
        return calls;
    }

    RecordingSink<MessageBoxRequest> Boxes{TApplication::MessageBoxSeam()};
    FixedNow Clock{SecondsBefore(60)};
    QProcess Service;
    std::unique_ptr<TForm1> Form;

private:
    QByteArray FOutput;
};

QJsonObject ExpectedCall(const QString &summary, const QString &body)
{
    return {{"appName", "Vespera"},
            {"replacesId", 0},
            {"appIcon", "vespera"},
            {"summary", summary},
            {"body", body},
            {"actions", QJsonArray()},
            {"hints", QJsonObject{{"desktop-entry", "vespera"}}},
            {"expireTimeout", -1}};
}

} // namespace

TEST_F(NotificationBusTest, TheServiceReceivesOneNotifyWhenTheMomentPasses)
{
    StartService();
    OpenClock();
    for (double second : {-5.0, 0.5, 1.0, 2.0, 3.0, 60.0})
        Tick(second);
    ASSERT_EQ(WaitForCalls(1).size(), 1u);

    // Slot 2's notice goes through the same connection after anything the
    // ticks above may have sent, so once it is in, a repeat of slot 1's
    // would have been too.
    ClickSlot(2);
    for (double second : {29.0, 31.1, 32.0})
        Tick(second);
    const std::vector<QJsonObject> calls = WaitForCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    // The summary arrives as plain text, unchanged.
    EXPECT_EQ(calls[0], ExpectedCall(QStringLiteral("試験 <A&B>"), QStringLiteral("2024/06/15 12:00:00 になりました")));
    EXPECT_EQ(calls[1], ExpectedCall(QStringLiteral("会議"), QStringLiteral("2024/06/15 12:00:30 になりました")));
    EXPECT_TRUE(Boxes.Recorded.empty());
}

TEST_F(NotificationBusTest, WithoutAServiceTheClockGoesOnTicking)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(NotificationService).value());
    OpenClock();
    Tick(-5);
    Tick(1);  // the moment: a notice goes to a bus on which nobody listens
    QStringList shown;
    for (double second : {2.0, 12.0, 3601.0}) {
        Tick(second);
        shown << Form->Panel1->text();
    }
    EXPECT_EQ(shown, QStringList({QStringLiteral("0日 00時間 00分 01秒"), QStringLiteral("0日 00時間 00分 11秒"),
                                  QStringLiteral("0日 01時間 00分 00秒")}));
    EXPECT_TRUE(Boxes.Recorded.empty());
}

namespace {
// A listening socket that takes connections and never says a word: a bus
// that does not answer.
class SilentBus
{
public:
    SilentBus()
    {
        const QByteArray path = QFile::encodeName(FDir.filePath(QStringLiteral("bus")));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        FListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(FListener, 4) != 0)
            ADD_FAILURE() << "cannot listen on " << path.constData();
        Address = QStringLiteral("unix:path=") + QString::fromLocal8Bit(path);
    }
    ~SilentBus()
    {
        // Closing lets the waiting client fail at once.
        if (FPeer >= 0)
            ::close(FPeer);
        if (FListener >= 0)
            ::close(FListener);
    }

    // Takes the first connection, waiting for it; false if none came.
    bool Accept(int patienceMs)
    {
        pollfd waiting{FListener, POLLIN, 0};
        if (::poll(&waiting, 1, patienceMs) != 1)
            return false;
        FPeer = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
        return FPeer >= 0;
    }

    // The first line the client sends, waiting for it; closed tells whether
    // the client has hung up by the time it is read.
    QByteArray ReadLine(int patienceMs, bool &closed)
    {
        QByteArray received;
        closed = false;
        QDeadlineTimer deadline(patienceMs);
        while (!received.contains("\r\n") && !closed && ReadableWithin(int(deadline.remainingTime())))
            closed = !ReadSome(received);
        if (!closed && ReadableWithin(0))
            closed = !ReadSome(received);
        return received;
    }

    QString Address;

private:
    bool ReadableWithin(int ms) const
    {
        pollfd peer{FPeer, POLLIN, 0};
        return ::poll(&peer, 1, std::max(ms, 0)) == 1;
    }
    // False at the client's end of stream.
    bool ReadSome(QByteArray &received) const
    {
        char buffer[512];
        const ssize_t size = ::read(FPeer, buffer, sizeof buffer);
        if (size <= 0)
            return false;
        received.append(buffer, size);
        return true;
    }

    QTemporaryDir FDir;
    int FListener = -1;
    int FPeer = -1;
};
} // namespace

TEST(DesktopNotifierTest, ABusThatDoesNotAnswerHoldsNeitherTheSenderNorTheEnd)
{
    std::unique_ptr<DesktopNotifier> notifier;  // ends before the bus, and would also after it
    SilentBus bus;
    notifier = std::make_unique<DesktopNotifier>(bus.Address);
    notifier->Send({QStringLiteral("Vespera"), QStringLiteral("vespera"), QString(), QStringLiteral("試験"),
                    QStringLiteral("2024/06/15 12:00:00 になりました")});

    // Send has returned while the notifier is still at the bus's door: it
    // has knocked (the start of the handshake) and waits for an answer that
    // never comes. A sender that waited for the bus would have given up and
    // hung up by now.
    ASSERT_TRUE(bus.Accept(PatienceMs));
    bool closed = false;
    const QByteArray greeting = bus.ReadLine(PatienceMs, closed);
    EXPECT_TRUE(greeting.startsWith(QByteArray(1, '\0') + "AUTH")) << greeting.toStdString();
    EXPECT_FALSE(closed);

    // The notifier gives up after a few seconds and can end, as the program
    // does at exit; it never handed the mute bus to the bus library, which
    // would have waited on it for good.
    notifier.reset();
    bus.ReadLine(PatienceMs, closed);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(bus.Accept(0)) << "a second connection to the mute bus";
}

TEST(BusProbeTest, TellsABusThatAnswersFromOneThatCannotBeReachedOrSaysNothing)
{
    // A second real bus, on an abstract socket.
    QProcess abstractBus;
    abstractBus.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                       QStringLiteral("--address=unix:abstract=vespera-probe-%1").arg(QCoreApplication::applicationPid())});
    ASSERT_TRUE(abstractBus.waitForStarted(PatienceMs));
    ASSERT_TRUE(abstractBus.waitForReadyRead(PatienceMs)) << abstractBus.readAllStandardError().toStdString();
    const QString abstractAddress = QString::fromUtf8(abstractBus.readLine().trimmed());
    ASSERT_TRUE(abstractAddress.startsWith(QStringLiteral("unix:abstract="))) << abstractAddress.toStdString();
    SilentBus silent;

    const struct
    {
        const char *Name;
        QString Address;
        int PatienceMs;
        bool Answers;
    } rows[] = {
        {"the session bus", qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), PatienceMs, true},
        {"a bus on an abstract socket", abstractAddress, PatienceMs, true},
        {"an entry that cannot be reached, then one that answers",
         QStringLiteral("unix:path=/nonexistent/bus;") + abstractAddress, PatienceMs, true},
        {"a mute socket, then no socket, then nothing",
         silent.Address + QStringLiteral(";unix:path=/nonexistent/bus;"), 300, false},
        {"no socket at the path", QStringLiteral("unix:path=/nonexistent/bus"), PatienceMs, false},
        {"not a unix socket: taken on trust", QStringLiteral("tcp:host=127.0.0.1,port=9"), PatienceMs, true},
    };
    for (const auto &row : rows)
        EXPECT_EQ(BusAnswers(row.Address, row.PatienceMs), row.Answers) << row.Name;

    abstractBus.terminate();
    abstractBus.waitForFinished(PatienceMs);
}
