#!/usr/bin/env python3
"""Writes the seed corpora of the two fuzz targets: for the datagram fuzzer
one well-formed packet of every type plus the typical broken ones (corpus/),
for the transport fuzzer small scenes of a hall's network as sequences of
operations (corpus-transport/). Run from this directory."""
import os
import struct

def header(seq, length, typ, loc=0x41, num=0, rloc=0, rnum=0, host=b"hall-pc",
           delay=0, counter=7, version=12):
    h = struct.pack(">IIHBBBBBB", 0, seq, length, version, loc, num, rloc, rnum, typ)
    h += host.ljust(60, b"\0")[:60] + struct.pack(">HH", delay, counter)
    return h

def seal(h, payload):
    body = h + payload
    s = sum(body[4:80 + min(len(payload), 1024)]) & 0xFFFFFFFF
    return struct.pack(">I", s) + body[4:]

def ping_payload(host=b"hall-pc"):
    return struct.pack("<II", 1700000000, 123) + host.ljust(60, b"\0")

stat = struct.pack(">IIIHHHHHHHHHH", 0x4100, 300, 20, 200, 20, 3, 1, 0, 0, 2, 0, 5, 0)
seeds = {
    "ping": seal(header(0, 68, 0), ping_payload()),
    "pong": seal(header(0, 72, 1), ping_payload() + struct.pack("<I", 0x0100007F)),
    "shutdown": seal(header(0, 0, 2), b""),
    "ack": seal(header(5, 0, 3, rloc=0x11), b""),
    "data": seal(header(5, 6, 4, rloc=0x41, delay=12), b"\x00\x00\x00\x04ab"),
    "data_full": seal(header(9, 1024, 4, rloc=0x30), bytes(range(256)) * 4),
    "statistic": seal(header(0, 64, 5), stat + stat),
    "old_version": seal(header(0, 72, 1, version=11), ping_payload() + b"\0" * 4),
    "short_pong": seal(header(0, 10, 1), b"x" * 10),
    "unknown_type": seal(header(0, 0, 9), b""),
    "host_garbage": seal(header(0, 0, 3, host=b"pc\0" + b"Z" * 57), b""),
    "truncated": seal(header(1, 100, 4), b"y" * 100)[:120],
    "too_short": b"\x00" * 40,
}
os.makedirs("corpus", exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join("corpus", name), "wb") as f:
        f.write(data)

# Seeds of the transport fuzzer: sequences of operations (see the header of
# fuzz_transport.cpp), each a small scene of a hall's network.
def dgram(data, sealed=True, source=1):
    """Operation 0 (as arrived) or 1 (checksum made right) with a datagram."""
    return bytes([1 if sealed else 0]) + struct.pack("<H", len(data)) + bytes([source]) + data

def pkt(typ, seq=0, payload=b"", loc=0x11, num=0, rloc=0, rnum=0, host=b"hall-pc",
        delay=0, counter=7, version=12):
    return header(seq, len(payload), typ, loc, num, rloc, rnum, host, delay, counter, version) + payload

def ping(loc=0x11, num=0, host=b"hall-pc", counter=1):
    return pkt(0, payload=ping_payload(host), loc=loc, num=num, host=host, counter=counter)

def pong(loc=0x11, num=0, host=b"hall-pc", pinger=0, counter=2, version=12):
    return pkt(1, payload=ping_payload(host) + struct.pack("<I", pinger), loc=loc, num=num,
               host=host, counter=counter, version=version)

def data(seq, rloc, rnum=0, loc=0x11, num=0, host=b"hall-pc", counter=3, body=b"\0\0\0\4ab"):
    return pkt(4, seq=seq, payload=body, loc=loc, num=num, rloc=rloc, rnum=rnum, host=host,
               counter=counter, delay=70)

def ack(seq, rloc, rnum=0, loc=0x41, num=0, host=b"display"):
    return pkt(3, seq=seq, loc=loc, num=num, rloc=rloc, rnum=rnum, host=host)

def claim(kind, area, number):
    return bytes([6, kind, area, number])

def send(to_loc, to_num, body=b"msg"):
    return bytes([3, len(body)]) + body + bytes([to_loc, to_num])

ticks = lambda n: b"\x04" * n
advance = lambda s: bytes([2, s])
report = b"\x05"

transport = {
    # A Chief's DATA to this display in order, repeated over a second
    # interface, resent, an old one, a jump, then its SHUTDOWN.
    "data_sequence": claim(4, 1, 0) + dgram(ping()) + dgram(data(1, 0x41, counter=10))
        + dgram(data(1, 0x41, counter=10)) + dgram(data(1, 0x41, counter=11))
        + dgram(data(2, 0x41, counter=12)) + dgram(data(5, 0x41, counter=13))
        + dgram(data(3, 0x41, counter=14)) + dgram(data(500, 0x41, counter=15))
        + dgram(pkt(2, host=b"hall-pc")),
    # The program sends to a display that acknowledges, then to one that
    # never does: resends until the packet is dropped.
    "send_and_ack": claim(1, 1, 0) + dgram(pong(loc=0x41, host=b"display"))
        + send(0x41, 0) + dgram(ack(1, 0x11)) + dgram(ack(1, 0x11))
        + send(0x41, 0, b"second") + ticks(12) + send(0x42, 0) + ticks(2),
    # Reports of two stations, the minute's own report, maintenance.
    "statistics": dgram(pkt(5, payload=stat + stat, loc=0x11)) + dgram(pkt(5, payload=stat, loc=0x21, num=1,
        host=b"judge")) + report + dgram(pkt(5, payload=stat, loc=0x11)) + report + report,
    # Stations heard, then silent until the liveness check drops them.
    "liveness": dgram(ping()) + dgram(pong(loc=0x81, host=b"time")) + advance(20) + dgram(pong(loc=0x81,
        host=b"time")) + advance(26) + advance(30),
    # Own PONGs over loopback and the network, another computer with the
    # same address, a station of an older protocol version.
    "own_pongs": claim(1, 2, 0) + dgram(pong(loc=0x12, host=b"fuzz-host"), source=0)
        + dgram(pong(loc=0x12, host=b"fuzz-host"), source=3) + dgram(pong(loc=0x12, host=b"other-pc"))
        + dgram(pong(loc=0x12, host=b"old-pc", version=11)) + advance(1),
    # A judge in student mode: the instructor's DATA is taken, the Chief's not.
    "student": claim(2, 1, 3) + dgram(pong(loc=0x60, host=b"trainer")) + b"\x07\x01"
        + dgram(data(1, 0x21, 3, loc=0x60, host=b"trainer")) + dgram(data(1, 0x21, 3)) + send(0x11, 0)
        + b"\x07\x00" + dgram(data(2, 0x21, 0)),
    # The information module takes what goes to any display.
    "information": claim(5, 1, 0) + dgram(data(1, 0x42, 7)) + dgram(data(2, 0x30)),
    # Broken datagrams among good ones.
    "garbage": dgram(b"\0" * 40, sealed=False) + dgram(seal(header(1, 100, 4), b"y" * 100)[:120], sealed=False)
        + dgram(pkt(1, payload=b"x" * 10)) + dgram(pkt(9)) + dgram(ping(host=b"pc\0" + b"Z" * 57)),
    # More stations than the table holds.
    "table_full": b"".join(dgram(pong(loc=0x80 | (i % 15 + 1), host=b"flood-%d" % i)) for i in range(70))
        + advance(30),
}
os.makedirs("corpus-transport", exist_ok=True)
for name, ops in transport.items():
    with open(os.path.join("corpus-transport", name), "wb") as f:
        f.write(ops)
