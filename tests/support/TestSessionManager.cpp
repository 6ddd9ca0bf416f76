// A minimal X session manager for end-to-end tests, speaking the real session
// protocol (XSMP over ICE) on a local socket only.
//
// It prints "SESSION_MANAGER=<address>" once it listens, then serves its
// clients while it reads commands on standard input, one a line, and answers
// each on standard output:
//   wait-client       waits until a client has registered   -> "registered"
//   checkpoint        SaveYourself(both, no shutdown)        -> "saved <0|1>"
//   logout-cancelled  SaveYourself(both, shutdown), then ShutdownCancelled
//                                                            -> "saved <0|1>"
// It ends at the end of its input or on SIGTERM, removing its sockets.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {
volatile sig_atomic_t Stopping = 0;  // a signal asked to end (sockets are removed)
extern "C" void Stop(int)
{
    Stopping = 1;
}

SmsConn Client = nullptr;
bool Registered = false;
int SaveResult = -1;  // -1 while a save is under way

// ICE's default ends the process when a client goes away; a closed
// connection is dropped in Server::Pump instead.
void IgnoreIoError(IceConn) {}

Bool AcceptLocalHosts(char *)
{
    return True;  // only local transports are offered, see main()
}

Status RegisterClient(SmsConn connection, SmPointer, char *)
{
    char *id = SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id ? id : const_cast<char *>("vespera-test"));
    std::free(id);
    Registered = true;
    // The protocol's first save of a new client: local only, as every
    // session manager sends it.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    SaveResult = -2;  // not a save the test asked for
    return status;
}

void SaveYourselfDone(SmsConn connection, SmPointer, Bool success)
{
    if (SaveResult == -2) {
        SaveResult = 0;
        return;
    }
    SaveResult = success ? 1 : 0;
    (void)connection;
}

void CloseConnection(SmsConn connection, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    if (connection == Client)
        Client = nullptr;
}

void SetProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void GetProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

void InteractRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
}

void Ignore(SmsConn, SmPointer, Bool) {}
void IgnoreRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void IgnorePhase2(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

Status NewClient(SmsConn connection, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    Client = connection;
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = Ignore;
    callbacks->save_yourself_request.callback = IgnoreRequest;
    callbacks->save_yourself_phase2_request.callback = IgnorePhase2;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
    return 1;
}

// A line of standard input, read unbuffered so that poll() sees what is left.
bool ReadLine(std::string &line)
{
    line.clear();
    char c;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got <= 0)
            return !line.empty();
        if (c == '\n')
            return true;
        line += c;
    }
}

struct Server
{
    std::vector<IceListenObj> Listeners;  // local transports only
    std::vector<IceConn> Connections;

    // Accepts new connections and processes what the clients sent, waiting up
    // to timeoutMs for something to happen. Tells whether standard input has
    // something to read (or has ended).
    bool Pump(int timeoutMs)
    {
        std::vector<pollfd> fds;
        for (IceListenObj listener : Listeners)
            fds.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        for (IceConn connection : Connections)
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        fds.push_back({STDIN_FILENO, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
            return false;
        for (std::size_t i = 0; i < Listeners.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            if (IceConn connection = IceAcceptConnection(Listeners[i], &status))
                Connections.push_back(connection);
        }
        for (std::size_t i = 0; i < Connections.size(); ++i) {
            if (!(fds[Listeners.size() + i].revents & (POLLIN | POLLHUP)))
                continue;
            IceConn connection = Connections[i];
            if (IceConnectionStatus(connection) == IceConnectPending) {
                IceProcessMessages(connection, nullptr, nullptr);
                continue;
            }
            if (IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesSuccess) {
                IceSetShutdownNegotiation(connection, False);
                IceCloseConnection(connection);
                Connections.erase(Connections.begin() + long(i));
                --i;
            }
        }
        return fds.back().revents != 0;
    }

    // Pumps until done() holds or about ten seconds have passed.
    template <class Done>
    bool PumpUntil(Done done)
    {
        for (int i = 0; i < 100 && !done(); ++i)
            Pump(100);
        return done();
    }
};
} // namespace

int main()
{
    char error[256] = "";
    IceSetIOErrorHandler(IgnoreIoError);
    if (!SmsInitialize("vespera-test", "1.0", NewClient, nullptr, AcceptLocalHosts, sizeof error, error)) {
        std::cerr << "SmsInitialize: " << error << '\n';
        return 1;
    }
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::cerr << "IceListenForConnections: " << error << '\n';
        return 1;
    }
    Server server;
    std::string address;
    std::vector<std::string> socketPaths;
    for (int i = 0; i < count; ++i) {
        char *id = IceGetListenConnectionString(listeners[i]);
        const std::string text = id ? id : "";
        std::free(id);
        // Offer local sockets only: nothing of this test is reachable over a network.
        if (text.rfind("local/", 0) != 0 && text.rfind("unix/", 0) != 0)
            continue;
        IceSetHostBasedAuthProc(listeners[i], AcceptLocalHosts);
        server.Listeners.push_back(listeners[i]);
        if (const std::size_t colon = text.find(':'); colon != std::string::npos)
            socketPaths.push_back(text.substr(colon + 1));
        address += (address.empty() ? "" : ",") + text;
    }
    if (server.Listeners.empty()) {
        std::cerr << "no local transport to listen on\n";
        return 1;
    }
    std::cout << "SESSION_MANAGER=" << address << std::endl;

    struct sigaction action {};
    action.sa_handler = Stop;  // no SA_RESTART: poll() returns at once
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    std::string command;
    while (!Stopping) {
        if (!server.Pump(1000))
            continue;
        if (!ReadLine(command))
            break;
        if (command == "wait-client") {
            const bool ok = server.PumpUntil([] { return Registered && SaveResult >= 0; });
            std::cout << (ok ? "registered" : "no client") << std::endl;
        } else if (command == "checkpoint" || command == "logout-cancelled") {
            if (!Client) {
                std::cout << "no client" << std::endl;
                continue;
            }
            const bool shutdown = command == "logout-cancelled";
            SaveResult = -1;
            SmsSaveYourself(Client, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone, False);
            const bool done = server.PumpUntil([] { return SaveResult >= 0; });
            if (done && shutdown && Client)
                SmsShutdownCancelled(Client);
            server.Pump(100);
            std::cout << (done ? "saved " + std::to_string(SaveResult) : std::string("no answer")) << std::endl;
        } else {
            std::cout << "unknown command" << std::endl;
        }
    }
    IceFreeListenObjs(count, listeners);
    for (const std::string &path : socketPaths)
        ::unlink(path.c_str());  // closing leaves the socket files behind
    return 0;
}
