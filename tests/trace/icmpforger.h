#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// Sends hand-made ICMP messages to 127.0.0.1 through a raw socket, so that
// a test can put answers (right, stale or foreign ones) in front of an
// echo request. The kernel adds the IP header, from 127.0.0.1.
class IcmpForger final
{
public:
    IcmpForger() : m_fd(::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP)) {}
    ~IcmpForger()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    IcmpForger(const IcmpForger &) = delete;
    IcmpForger &operator=(const IcmpForger &) = delete;

    bool ok() const { return m_fd >= 0; }

    bool send(const std::string &message) const
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::sendto(m_fd, message.data(), message.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to)
            == ssize_t(message.size());
    }

private:
    int m_fd;
};
