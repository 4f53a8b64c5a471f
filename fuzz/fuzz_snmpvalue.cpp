// Any binding value as SNMP text: the first byte picks the value's type,
// the rest is its number, octets or object identifier. Printable octet
// strings print as themselves and identifiers survive print and parse.
#include "snmp/vb.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const SnmpSyntax Syntaxes[] = {
    SnmpSyntax::Null,      SnmpSyntax::Integer,   SnmpSyntax::OctetString,    SnmpSyntax::ObjectId,
    SnmpSyntax::IpAddress, SnmpSyntax::Counter32, SnmpSyntax::Gauge32,        SnmpSyntax::TimeTicks,
    SnmpSyntax::Opaque,    SnmpSyntax::Counter64, SnmpSyntax::NoSuchObject,   SnmpSyntax::NoSuchInstance,
    SnmpSyntax::EndOfMibView,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const SnmpSyntax syntax = Syntaxes[data[0] % std::size(Syntaxes)];
    const std::string rest(reinterpret_cast<const char *>(data + 1), size - 1);
    Vb vb;
    switch (syntax) {
    case SnmpSyntax::ObjectId: {
        // As text from a device or a user, and as sub-identifiers.
        const Oid parsed(rest);
        if (parsed.valid() && Oid(parsed.get_printable()) != parsed)
            std::abort();
        std::vector<uint32_t> ids(rest.size() / 4);
        if (!ids.empty())
            std::memcpy(ids.data(), rest.data(), ids.size() * 4);
        vb.set_value(Oid(ids));
        if (vb.get_printable_value() != Oid(ids).get_printable())
            std::abort();
        break;
    }
    case SnmpSyntax::OctetString:
    case SnmpSyntax::IpAddress:
    case SnmpSyntax::Opaque:
        vb.set_value(syntax, rest);
        break;
    default: {
        uint64_t number = 0;
        std::memcpy(&number, rest.data(), std::min(rest.size(), sizeof number));
        vb.set_value(syntax, number);
        break;
    }
    }
    const std::string text = vb.get_printable_value();
    if (syntax == SnmpSyntax::OctetString) {
        bool printable = true;
        for (unsigned char c : rest)
            printable = printable && ((c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n');
        if (printable != (text == rest) && !rest.empty())
            std::abort();
    }
    return 0;
}
