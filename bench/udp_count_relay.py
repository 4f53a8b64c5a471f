#!/usr/bin/env python3
"""A UDP relay between SNMP managers and one agent that delays every
datagram by a fixed time each way and counts what passes: requests by PDU
type, GETBULK max-repetitions, and the bindings of the answers. The counts are written as JSON to --stats when the
relay ends (SIGTERM, SIGINT or --seconds); --timeline also writes one line
per datagram (milliseconds since start, direction, PDU type, request id,
first OID, bindings) for a closer look at a schedule."""
import argparse
import asyncio
import json
import signal
import time

PDU_NAMES = {0xA0: "get", 0xA1: "getnext", 0xA2: "response", 0xA3: "set", 0xA5: "getbulk"}


def _header(d, pos):
    tag, n = d[pos], d[pos + 1]
    pos += 2
    if n & 0x80:
        k = n & 0x7F
        n = int.from_bytes(d[pos:pos + k], "big")
        pos += k
    return tag, n, pos


def decode(d):
    """(pdu type, request id, max-repetitions, first OID, binding count) of
    an SNMP v1/v2c message; None where it cannot be read."""
    try:
        _, _, pos = _header(d, 0)                  # message
        _, n, pos = _header(d, pos)                # version
        pos += n
        _, n, pos = _header(d, pos)                # community
        pos += n
        pdu, _, pos = _header(d, pos)
        values = []
        for _ in range(3):                         # request id, error status/non-repeaters, error index/max-repetitions
            _, n, pos = _header(d, pos)
            values.append(int.from_bytes(d[pos:pos + n], "big", signed=True))
            pos += n
        _, n, pos = _header(d, pos)                # varbind list
        end, count, first = pos + n, 0, None
        while pos < end:
            _, n, inner = _header(d, pos)
            if first is None:
                _, m, at = _header(d, inner)
                raw = d[at:at + m]
                ids, sub = [raw[0] // 40, raw[0] % 40], 0
                for b in raw[1:]:
                    sub = (sub << 7) | (b & 0x7F)
                    if not b & 0x80:
                        ids.append(sub)
                        sub = 0
                first = ".".join(map(str, ids))
            pos = inner + n
            count += 1
        return pdu, values[0], values[2], first, count
    except (IndexError, ValueError):
        return None, None, None, None, 0


class Stats:
    def __init__(self, timeline):
        self.start = time.monotonic()
        self.requests = {}
        self.repetitions = {}
        self.bindings = 0
        self.answers = 0
        self.timeline = open(timeline, "w") if timeline else None

    def note(self, direction, data):
        pdu, rid, reps, first, count = decode(data)
        name = PDU_NAMES.get(pdu, str(pdu))
        if direction == ">":
            self.requests[name] = self.requests.get(name, 0) + 1
            if pdu == 0xA5:
                self.repetitions[reps] = self.repetitions.get(reps, 0) + 1
        else:
            self.answers += 1
            self.bindings += count
        if self.timeline:
            self.timeline.write("%.3f %s %s %s %s %d\n" % ((time.monotonic() - self.start) * 1000,
                                                            direction, name, rid, first, count))

    def summary(self):
        return {"requests": sum(self.requests.values()), "byType": self.requests,
                "getbulkRepetitions": {str(k): v for k, v in sorted(self.repetitions.items())},
                "answers": self.answers, "answerBindings": self.bindings}


class Front(asyncio.DatagramProtocol):
    def __init__(self, agent, delay, stats):
        self.agent, self.delay, self.stats, self.backs = agent, delay, stats, {}

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, client):
        self.stats.note(">", data)
        loop = asyncio.get_running_loop()
        if self.delay:
            loop.call_later(self.delay, lambda: asyncio.ensure_future(self.forward(data, client)))
        else:
            asyncio.ensure_future(self.forward(data, client))

    async def forward(self, data, client):
        back = self.backs.get(client)
        if back is None:
            loop = asyncio.get_running_loop()
            back, _ = await loop.create_datagram_endpoint(
                lambda: Back(self, client), remote_addr=self.agent)
            self.backs[client] = back
        back.sendto(data)


class Back(asyncio.DatagramProtocol):
    def __init__(self, front, client):
        self.front, self.client = front, client

    def datagram_received(self, data, _addr):
        self.front.stats.note("<", data)
        if self.front.delay:
            asyncio.get_running_loop().call_later(self.front.delay, self.front.transport.sendto, data, self.client)
        else:
            self.front.transport.sendto(data, self.client)


async def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--listen", required=True, help="address:port to serve on")
    parser.add_argument("--agent", required=True, help="address:port of the agent")
    parser.add_argument("--delay-ms", type=float, default=1.0)
    parser.add_argument("--seconds", type=float, default=600, help="stop after this long")
    parser.add_argument("--stats", required=True, help="file for the JSON counts")
    parser.add_argument("--timeline", help="file for one line per datagram")
    args = parser.parse_args()
    host, port = args.listen.rsplit(":", 1)
    ahost, aport = args.agent.rsplit(":", 1)
    stats = Stats(args.timeline)
    loop = asyncio.get_running_loop()
    await loop.create_datagram_endpoint(
        lambda: Front((ahost, int(aport)), args.delay_ms / 1000.0, stats), local_addr=(host, int(port)))
    stop = asyncio.Event()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set)
    try:
        await asyncio.wait_for(stop.wait(), args.seconds)
    except asyncio.TimeoutError:
        pass
    if stats.timeline:
        stats.timeline.close()
    with open(args.stats, "w") as f:
        json.dump(stats.summary(), f)


if __name__ == "__main__":
    asyncio.run(main())
