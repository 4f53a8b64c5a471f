#include "platform/icmp/icmpecho.h"

#include <arpa/inet.h>
#include <cerrno>
#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Enough for any answer we take: an IP header with options, an ICMP
// header, a quoted IP header with options and the echoed payload.
constexpr size_t PacketBuffer = 2048;
// A bound on the packets read while waiting for one answer, against a
// flood of others' ICMP on a raw socket.
constexpr int MaxPacketsPerWait = 100000;

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

IcmpEcho::Reply answered(uint32_t from, Clock::time_point sentAt)
{
    IcmpEcho::Reply reply;
    reply.answered = true;
    reply.from = from;
    reply.roundTripMs =
        (unsigned long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sentAt).count();
    return reply;
}

// Reads every report waiting on a datagram socket's error queue; true,
// with the reporter in from, once one quotes our request to destination
// (the queue gives the quoted request's destination as the sender's name).
bool readErrorQueue(int fd, uint32_t destination, uint16_t identifier, uint16_t sequence, uint32_t &from,
                    int &budget)
{
    for (; budget > 0; --budget) {
        uint8_t data[PacketBuffer];
        alignas(cmsghdr) char control[512];
        sockaddr_in name{};
        iovec iov{data, sizeof data};
        msghdr msg{};
        msg.msg_name = &name;
        msg.msg_namelen = sizeof name;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &msg, MSG_ERRQUEUE | MSG_DONTWAIT);
        if (n < 0)
            return false;
        for (cmsghdr *c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR)
                continue;
            const auto *error = reinterpret_cast<const sock_extended_err *>(CMSG_DATA(c));
            if (error->ee_origin != SO_EE_ORIGIN_ICMP || ntohl(name.sin_addr.s_addr) != destination
                || !IcmpMatch::datagramError(data, size_t(n), identifier, sequence))
                continue;
            const auto *offender = reinterpret_cast<const sockaddr_in *>(SO_EE_OFFENDER(error));
            if (offender->sin_family != AF_INET)
                continue;
            from = ntohl(offender->sin_addr.s_addr);
            return true;
        }
    }
    return false;
}

IcmpEcho::Reply waitDatagram(int fd, uint32_t destination, uint16_t identifier, uint16_t sequence,
                             Clock::time_point sentAt, Clock::time_point deadline)
{
    int budget = MaxPacketsPerWait;
    while (budget > 0) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        uint32_t from = 0;
        if ((p.revents & POLLERR) && readErrorQueue(fd, destination, identifier, sequence, from, budget))
            return answered(from, sentAt);
        // A plain read also takes the error a report leaves pending on the
        // socket, which would otherwise keep poll() returning at once.
        for (; budget > 0; --budget) {
            uint8_t data[PacketBuffer];
            sockaddr_in sender{};
            socklen_t senderLength = sizeof sender;
            const ssize_t n = ::recvfrom(fd, data, sizeof data, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr *>(&sender), &senderLength);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    break;
                continue;
            }
            if (IcmpMatch::datagramReply(data, size_t(n), identifier, sequence))
                return answered(ntohl(sender.sin_addr.s_addr), sentAt);
        }
        --budget;
    }
    return {};
}

IcmpEcho::Reply waitRaw(int fd, uint16_t identifier, uint16_t sequence, uint32_t destination,
                        Clock::time_point sentAt, Clock::time_point deadline)
{
    int budget = MaxPacketsPerWait;
    while (budget > 0) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        for (; budget > 0; --budget) {
            uint8_t data[PacketBuffer];
            const ssize_t n = ::recv(fd, data, sizeof data, MSG_DONTWAIT);
            if (n < 0)
                break;
            uint32_t from = 0;
            if (IcmpMatch::rawAnswer(data, size_t(n), identifier, sequence, destination, from))
                return answered(from, sentAt);
        }
    }
    return {};
}

// A raw socket's requests carry an identifier of our choosing: the process
// id, mixed with a count so that two objects of one process differ.
uint16_t rawIdentifier()
{
    static std::atomic<unsigned> opened{0};
    const unsigned n = opened.fetch_add(1);
    return uint16_t((unsigned(::getpid()) ^ (n * 0x9E37u)) & 0xFFFF);
}

} // namespace

std::unique_ptr<IcmpEcho> IcmpEcho::open()
{
    if (auto echo = open(Kind::Datagram))
        return echo;
    return open(Kind::Raw);
}

std::unique_ptr<IcmpEcho> IcmpEcho::open(Kind kind)
{
    if (kind == Kind::Datagram) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            return nullptr;
        // Binding picks the identifier the kernel puts into our requests
        // and by which it hands us their answers.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        socklen_t length = sizeof local;
        const int on = 1;
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0
            || ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::unique_ptr<IcmpEcho>(new IcmpEcho(fd, kind, ntohs(local.sin_port)));
    }
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return nullptr;
    // Only echo replies and the reports that quote a request reach us.
    icmp_filter filter{};
    filter.data = ~((1u << ICMP_ECHOREPLY) | (1u << ICMP_DEST_UNREACH) | (1u << ICMP_SOURCE_QUENCH)
                    | (1u << ICMP_REDIRECT) | (1u << ICMP_TIME_EXCEEDED) | (1u << ICMP_PARAMETERPROB));
    ::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return std::unique_ptr<IcmpEcho>(new IcmpEcho(fd, kind, rawIdentifier()));
}

IcmpEcho::IcmpEcho(int fd, Kind kind, uint16_t identifier) : m_fd(fd), m_kind(kind), m_identifier(identifier)
{
}

IcmpEcho::~IcmpEcho()
{
    ::close(m_fd);
}

IcmpEcho::Reply IcmpEcho::echo(uint32_t destination, int ttl, const std::string &data, int timeoutMs)
{
    const uint16_t sequence = m_sequence++;
    if (::setsockopt(m_fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) != 0)
        return {};
    const std::string request = IcmpMatch::echoRequest(m_identifier, sequence, data);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(destination);
    const Clock::time_point sentAt = Clock::now();
    const Clock::time_point deadline = sentAt + std::chrono::milliseconds(timeoutMs);
    // A report that came after an earlier request's wait leaves its error
    // pending on the socket, and the kernel would fail this send with it:
    // it is dropped first, and once more if one slips in meanwhile.
    bool sent = false;
    for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
        int pending = 0;
        socklen_t length = sizeof pending;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &pending, &length);
        sent = ::sendto(m_fd, request.data(), request.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to)
            == ssize_t(request.size());
    }
    if (!sent)
        return {};
    return m_kind == Kind::Datagram ? waitDatagram(m_fd, destination, m_identifier, sequence, sentAt, deadline)
                                    : waitRaw(m_fd, m_identifier, sequence, destination, sentAt, deadline);
}
