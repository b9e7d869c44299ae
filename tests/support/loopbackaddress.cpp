#include "tests/support/loopbackaddress.h"

#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The stand-in appliance's web server and rsync service.
constexpr quint16 serverPorts[] = { 80, 873 };

// Only a server already there makes a port taken; a bind refused for want of the right to the
// port says nothing about the address, and the server's own start will report it.
bool portTaken(quint32 address, quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // As servers bind: a connection of an earlier test that is still closing does not count.
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in socketAddress {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = htonl(address);
    const bool taken
        = ::bind(socket, reinterpret_cast<const sockaddr *>(&socketAddress), sizeof socketAddress)
            != 0
        && errno == EADDRINUSE;
    ::close(socket);
    return taken;
}

bool isFree(quint32 address)
{
    for (const quint16 port : serverPorts) {
        if (portTaken(address, port))
            return false;
    }
    return true;
}

} // namespace

QString LoopbackAddress::pickFree()
{
    static QSet<quint32> given;
    quint32 address = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // 127.1.0.0 to 127.255.255.254: not 127.0.0.0/24, not the broadcast address.
        address = 127u << 24 | QRandomGenerator::system()->bounded(1u << 16, (1u << 24) - 1);
        if (!given.contains(address) && isFree(address))
            break;
    }
    given.insert(address);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg(address >> 16 & 0xff)
        .arg(address >> 8 & 0xff)
        .arg(address & 0xff);
}
