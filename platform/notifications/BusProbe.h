#pragma once

#include <QString>

// Whether the D-Bus bus at address (e.g. "unix:path=/run/user/1000/bus")
// answers the first line of the handshake within patienceMs. The bus library
// waits without end on a bus that takes the connection and then says
// nothing, so a sender asks first. The entries of the address are asked in
// turn, as the bus library tries them; one that names no unix socket (tcp,
// autolaunch, ...) is taken on trust.
bool BusAnswers(const QString &address, int patienceMs);
