#include "platform/application/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr std::array<int, 3> HandledSignals{SIGTERM, SIGINT, SIGHUP};

// The write end of the socket pair. A signal handler can reach nothing but
// static data, hence this one file-scope variable.
volatile sig_atomic_t WriteEnd = -1;

extern "C" void OnTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int fd = WriteEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}
} // namespace

struct TerminationSignals::State
{
    int Sockets[2] = {-1, -1};
    std::array<struct sigaction, HandledSignals.size()> Previous{};

    ~State()
    {
        for (int fd : Sockets)
            if (fd >= 0)
                ::close(fd);
    }
};

TerminationSignals::TerminationSignals(QWidget *windowToClose, QObject *parent)
    : QObject(parent), FState(std::make_unique<State>()), FWindow(windowToClose)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, FState->Sockets) != 0)
        throw std::runtime_error("socketpair failed");
    WriteEnd = FState->Sockets[0];

    auto *notifier = new QSocketNotifier(FState->Sockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::Drain);

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < HandledSignals.size(); ++i)
        ::sigaction(HandledSignals[i], &action, &FState->Previous[i]);
}

TerminationSignals::~TerminationSignals()
{
    for (std::size_t i = 0; i < HandledSignals.size(); ++i)
        ::sigaction(HandledSignals[i], &FState->Previous[i], nullptr);
    WriteEnd = -1;
}

void TerminationSignals::Drain()
{
    unsigned char byte = 0;
    while (::read(FState->Sockets[1], &byte, 1) == 1) {
        // A window already closed has saved its state once; leave it be. A
        // window still open after the first signal could not save and is
        // saying why, possibly in an error box whose loop runs this very
        // handler while the close is still under way: a second signal ends
        // the program all the same, without saving.
        if (FWindow && FWindow->isVisible()) {
            if (FCloseAsked) {
                QCoreApplication::exit(0);
            } else {
                FCloseAsked = true;
                FWindow->close();
            }
        }
        emit Received(byte);
    }
}
