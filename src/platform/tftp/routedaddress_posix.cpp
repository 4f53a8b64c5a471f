/*
 * Asks the kernel which local address it would use towards peer by connecting a UDP socket that
 * sends nothing and reading back the address it was bound to.
 */
#include "platform/tftp/routedaddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace RoutedAddress {

QString towards(uint32_t peer)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    sockaddr_in to{};
    to.sin_family = AF_INET;
    // Port 69 only fills the address; a UDP connect sends nothing.
    to.sin_port = htons(69);
    to.sin_addr.s_addr = htonl(peer);
    QString result;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // An unspecified local address counts as no route, leaving result empty.
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) == 0 && local.sin_addr.s_addr != 0) {
        char text[INET_ADDRSTRLEN] = {};
        if (::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text))
            result = QString::fromLatin1(text);
    }
    ::close(fd);
    return result;
}

} // namespace RoutedAddress
