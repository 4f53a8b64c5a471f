/*
 * Encodes and decodes TFTP datagrams as plain byte strings in network byte order. parse reads the
 * 16-bit opcode and hands requests to parseRequest, which splits the NUL-ended strings into file
 * name, mode and option pairs; the make functions write the same layouts back. negotiate turns a
 * request's options into the settings a transfer uses and the list to acknowledge.
 */
#include "platform/tftp/tftppacket.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Tftp {

namespace {

uint16_t read16(std::string_view bytes, std::size_t at)
{
    // Big-endian: bytes 0x00 0x02 read as 2; callers make sure that at + 1 lies inside bytes.
    return uint16_t((uint8_t(bytes[at]) << 8) | uint8_t(bytes[at + 1]));
}

void put16(std::string &out, uint16_t value)
{
    out.push_back(char(value >> 8));
    out.push_back(char(value & 0xFF));
}

void putString(std::string &out, std::string_view text)
{
    out.append(text);
    out.push_back('\0');
}

bool fail(std::string *why, const char *reason)
{
    if (why)
        *why = reason;
    return false;
}

// Splits the NUL-ended strings from pos to the end of the datagram.
bool splitStrings(std::string_view bytes, std::size_t pos, std::vector<std::string_view> &out)
{
    // Every string must end with its NUL: the bytes a, NUL, octet, NUL give a and octet, while a
    // last string without one fails; pos at the end yields no strings.
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find('\0', pos);
        if (end == std::string_view::npos)
            return false;
        out.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    return true;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool parseNumber(std::string_view text, uint64_t &value)
{
    // Twenty digits is the length of the largest uint64_t; from_chars also rejects overflow and
    // any sign, and the whole text must be consumed, so "12x" fails.
    if (text.empty() || text.size() > 20)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseRequest(std::string_view bytes, Packet &packet, std::string *why)
{
    std::vector<std::string_view> strings;
    if (!splitStrings(bytes, 2, strings))
        return fail(why, "request string without its NUL");
    if (strings.size() < 2)
        return fail(why, "request without file name and mode");
    if (strings[0].empty())
        return fail(why, "empty file name");
    if (strings[1].empty())
        return fail(why, "empty mode");
    // strings holds file name and mode followed by name/value pairs, so an odd count means an
    // option lacks its value: five strings fail, four give one option.
    if (strings.size() % 2 != 0)
        return fail(why, "option without a value");
    packet.fileName = std::string(strings[0]);
    packet.mode = std::string(strings[1]);
    for (std::size_t i = 2; i + 1 < strings.size(); i += 2)
        packet.options.emplace_back(std::string(strings[i]), std::string(strings[i + 1]));
    return true;
}

} // namespace

std::optional<Packet> parse(std::string_view bytes, std::string *why)
{
    // Four bytes are the least any kind can have; a request of that size, such as the opcode, one
    // byte and a NUL, then fails for lacking a mode.
    if (bytes.size() < 4) {
        fail(why, "packet shorter than 4 bytes");
        return std::nullopt;
    }
    Packet packet;
    const uint16_t opcode = read16(bytes, 0);
    switch (opcode) {
    case uint16_t(Opcode::Rrq):
    case uint16_t(Opcode::Wrq):
        packet.opcode = Opcode(opcode);
        if (!parseRequest(bytes, packet, why))
            return std::nullopt;
        return packet;
    case uint16_t(Opcode::Data):
        packet.opcode = Opcode::Data;
        packet.block = read16(bytes, 2);
        // payload views the caller's bytes, so it stays valid only while they do.
        packet.payload = bytes.substr(4);
        if (packet.payload.size() > MaxBlockSize) {
            fail(why, "DATA larger than the largest block");
            return std::nullopt;
        }
        return packet;
    case uint16_t(Opcode::Ack):
        if (bytes.size() != 4) {
            fail(why, "ACK of the wrong length");
            return std::nullopt;
        }
        packet.opcode = Opcode::Ack;
        packet.block = read16(bytes, 2);
        return packet;
    case uint16_t(Opcode::Error): {
        packet.opcode = Opcode::Error;
        packet.errorCode = read16(bytes, 2);
        // The message ends at the first NUL after the code; bytes after it are ignored.
        const std::size_t end = bytes.find('\0', 4);
        if (end == std::string_view::npos) {
            fail(why, "ERROR message without its NUL");
            return std::nullopt;
        }
        packet.errorMessage = std::string(bytes.substr(4, end - 4));
        return packet;
    }
    case uint16_t(Opcode::Oack): {
        packet.opcode = Opcode::Oack;
        std::vector<std::string_view> strings;
        if (!splitStrings(bytes, 2, strings) || strings.size() % 2 != 0) {
            fail(why, "malformed OACK");
            return std::nullopt;
        }
        for (std::size_t i = 0; i + 1 < strings.size(); i += 2)
            packet.options.emplace_back(std::string(strings[i]), std::string(strings[i + 1]));
        return packet;
    }
    default:
        fail(why, "unknown opcode");
        return std::nullopt;
    }
}

std::string makeAck(uint16_t block)
{
    std::string out;
    put16(out, uint16_t(Opcode::Ack));
    put16(out, block);
    return out;
}

std::string makeData(uint16_t block, std::string_view payload)
{
    std::string out;
    out.reserve(4 + payload.size());
    put16(out, uint16_t(Opcode::Data));
    put16(out, block);
    out.append(payload);
    return out;
}

std::string makeError(ErrorCode code, std::string_view message)
{
    // Messages longer than 400 bytes are cut to 400 before the closing NUL is added.
    std::string out;
    put16(out, uint16_t(Opcode::Error));
    put16(out, uint16_t(code));
    // A message never carries a NUL of its own: it would end the string early.
    putString(out, message.substr(0, std::min(message.find('\0'), std::size_t(400))));
    return out;
}

std::string makeOack(const std::vector<Option> &options)
{
    std::string out;
    put16(out, uint16_t(Opcode::Oack));
    for (const Option &option : options) {
        putString(out, option.first);
        putString(out, option.second);
    }
    return out;
}

std::string makeRequest(Opcode opcode, std::string_view fileName, std::string_view mode,
                        const std::vector<Option> &options)
{
    std::string out;
    put16(out, uint16_t(opcode));
    putString(out, fileName);
    putString(out, mode);
    for (const Option &option : options) {
        putString(out, option.first);
        putString(out, option.second);
    }
    return out;
}

std::optional<Mode> modeFromText(std::string_view mode)
{
    // Letter case is ignored: OCTET and NetAscii are accepted.
    const std::string m = lower(mode);
    if (m == "octet")
        return Mode::Octet;
    if (m == "netascii")
        return Mode::Netascii;
    return std::nullopt;
}

Negotiation negotiate(const std::vector<Option> &options)
{
    Negotiation result;
    bool seenBlockSize = false, seenTimeout = false, seenSize = false;
    for (const Option &option : options) {
        const std::string name = lower(option.first);
        uint64_t value = 0;
        // An option whose value is not a plain decimal number is skipped even when its name is
        // known.
        if (!parseNumber(option.second, value))
            continue;
        // Only the first valid occurrence of each option counts; an out-of-range one does not set
        // its seen flag, so a later valid duplicate can still be taken.
        if (name == "blksize" && !seenBlockSize) {
            if (value < MinBlockSize)
                continue;
            seenBlockSize = true;
            // Values above the maximum are lowered and acknowledged as lowered: blksize 70000
            // gives 65464.
            result.blockSize = uint16_t(std::min<uint64_t>(value, MaxBlockSize));
            // The acknowledgement keeps the peer's spelling of the option name.
            result.acknowledged.emplace_back(option.first, std::to_string(result.blockSize));
        } else if (name == "timeout" && !seenTimeout) {
            if (value < 1 || value > 255)
                continue;
            seenTimeout = true;
            result.timeoutSeconds = int(value);
            result.acknowledged.emplace_back(option.first, std::to_string(value));
        } else if (name == "tsize" && !seenSize) {
            // Any size, zero included, is accepted here; the caller compares it with its limit.
            seenSize = true;
            result.transferSize = value;
            result.acknowledged.emplace_back(option.first, std::to_string(value));
        }
    }
    return result;
}

} // namespace Tftp
