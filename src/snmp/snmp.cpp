/*
 * Blocking SNMP session over the process-wide engine. Each request checks that the constructor got
 * a channel, then hands the PDU to the engine's request(), which waits on the calling thread for
 * the outcome. A non-zero local port or IPv6 is refused before any channel is opened, so m_channel
 * stays 0. Every later request then returns SNMP_CLASS_RESOURCE_UNAVAIL, and the destructor closes
 * nothing.
 */
#include "snmp/snmp.h"

#include "snmp/snmpengine.h"

Snmp::Snmp(int &status, unsigned short localPort, bool ipv6)
{
    if (localPort != 0 || ipv6) {
        status = SNMP_CLASS_UNSUPPORTED;
        return;
    }
    m_channel = SnmpEngine::instance().openChannel();
    status = SNMP_CLASS_SUCCESS;
}

Snmp::~Snmp()
{
    if (m_channel)
        SnmpEngine::instance().closeChannel(m_channel);
}

int Snmp::get(Pdu &pdu, const CTarget &target)
{
    if (!m_channel)
        return SNMP_CLASS_RESOURCE_UNAVAIL;
    return SnmpEngine::instance().request(m_channel, target, SnmpRequestType::Get, pdu);
}

int Snmp::get_next(Pdu &pdu, const CTarget &target)
{
    if (!m_channel)
        return SNMP_CLASS_RESOURCE_UNAVAIL;
    return SnmpEngine::instance().request(m_channel, target, SnmpRequestType::GetNext, pdu);
}

int Snmp::set(Pdu &pdu, const CTarget &target)
{
    if (!m_channel)
        return SNMP_CLASS_RESOURCE_UNAVAIL;
    return SnmpEngine::instance().request(m_channel, target, SnmpRequestType::Set, pdu);
}

int Snmp::get_bulk(Pdu &pdu, const CTarget &target, int nonRepeaters, int maxRepetitions)
{
    if (!m_channel)
        return SNMP_CLASS_RESOURCE_UNAVAIL;
    // Any version other than v2c is sent a GETNEXT, and the repetition fields are written into the
    // PDU only on the bulk path.
    if (target.get_version() != version2c)
        return SnmpEngine::instance().request(m_channel, target, SnmpRequestType::GetNext, pdu);
    pdu.set_non_repeaters(nonRepeaters);
    pdu.set_max_repetitions(maxRepetitions);
    return SnmpEngine::instance().request(m_channel, target, SnmpRequestType::GetBulk, pdu);
}
