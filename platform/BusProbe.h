#pragma once

#include <QString>

// Whether the D-Bus bus at address (e.g. "unix:path=/run/user/1000/bus")
// answers the first line of the handshake within patienceMs. The bus library
// waits without end on a bus that takes the connection and then says
// nothing, so a sender asks first. Addresses that name no unix socket
// (tcp, autolaunch, ...) are taken on trust; a bus that cannot be reached
// at all does not answer.
bool BusAnswers(const QString &address, int patienceMs);
