#pragma once

#include <QString>

// A loopback address of the test program's own for the servers it starts, so that test suites
// that run at once on one machine never meet on one address and port. It is picked at random in
// 127.0.0.0/8 outside 127.0.0.0/24, where tests name fixed addresses at which nothing listens,
// and checked by binding the ports that the test servers take there. Each call gives another
// address. Plain sockets: it serves before any Qt application object exists.
class LoopbackAddress
{
public:
    static QString pickFree();
};
