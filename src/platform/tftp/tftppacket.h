#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// TFTP packets (RFC 1350) and their options (RFC 2347, 2348, 2349): parsing
// of what a peer sends, building of what we answer. Pure functions over
// bytes, so that any datagram can be checked without a socket.
namespace Tftp {

enum class Opcode : uint16_t { Rrq = 1, Wrq = 2, Data = 3, Ack = 4, Error = 5, Oack = 6 };

enum class ErrorCode : uint16_t {
    NotDefined = 0,
    FileNotFound = 1,
    AccessViolation = 2,
    DiskFull = 3,
    IllegalOperation = 4,
    UnknownTransferId = 5,
    FileExists = 6,
    NoSuchUser = 7,
    OptionRefused = 8,
};

using Option = std::pair<std::string, std::string>;

// One datagram taken apart. Which fields mean something depends on opcode:
// requests fill fileName, mode and options; DATA fills block and payload
// (a view into the datagram); ACK fills block; ERROR fills errorCode and
// errorMessage; OACK fills options.
struct Packet final
{
    Opcode opcode = Opcode::Error;
    std::string fileName;
    std::string mode;
    std::vector<Option> options;
    uint16_t block = 0;
    std::string_view payload;
    uint16_t errorCode = 0;
    std::string errorMessage;
};

// Largest DATA payload any peer may negotiate, and the datagram that carries it.
inline constexpr uint16_t DefaultBlockSize = 512;
inline constexpr uint16_t MinBlockSize = 8;
inline constexpr uint16_t MaxBlockSize = 65464;
inline constexpr std::size_t MaxDatagram = MaxBlockSize + 4;

// Parses one datagram. Returns nothing for anything malformed: a short
// packet, an unknown opcode, a request whose strings are not each ended by
// a NUL, an empty file name or mode, an option without its value, or an
// ERROR message without its NUL. why (if given) receives the reason.
std::optional<Packet> parse(std::string_view datagram, std::string *why = nullptr);

std::string makeAck(uint16_t block);
std::string makeData(uint16_t block, std::string_view payload);
std::string makeError(ErrorCode code, std::string_view message);
std::string makeOack(const std::vector<Option> &options);
// A read or write request; used by test clients.
std::string makeRequest(Opcode opcode, std::string_view fileName, std::string_view mode,
                        const std::vector<Option> &options = {});

// Transfer modes; "mail" and anything else are not supported.
enum class Mode { Octet, Netascii };
std::optional<Mode> modeFromText(std::string_view mode);

// What a write request's options settle. Options are matched ignoring
// letter case; unknown options and values out of range are ignored, as
// RFC 2347 allows. blksize above the maximum is lowered to it; timeout
// is 1..255 seconds; tsize is the size the peer announces. acknowledged
// lists the options to return in an OACK, in the peer's order (empty: no
// OACK, a plain ACK of block 0 answers the request).
struct Negotiation final
{
    uint16_t blockSize = DefaultBlockSize;
    int timeoutSeconds = 0; // 0: the receiver's own time-out
    std::optional<uint64_t> transferSize;
    std::vector<Option> acknowledged;
};
Negotiation negotiate(const std::vector<Option> &options);

} // namespace Tftp
