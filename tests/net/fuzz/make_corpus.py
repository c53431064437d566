#!/usr/bin/env python3
"""Writes the seed corpus of the datagram fuzzer: one well-formed packet of
every type plus the typical broken ones. Run from this directory."""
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
