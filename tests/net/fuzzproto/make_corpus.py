#!/usr/bin/env python3
"""Writes the seed corpus of the message protocol fuzzer: one well-formed
payload of every message, plus short, long and unterminated ones. Run from
this directory."""
import os
import struct


def frame(group, sub, body=b""):
    return bytes([group, sub, 0, 0]) + body


def text(s, size):
    b = s.encode("utf-8")[: size - 1]
    return b + b"\0" * (size - len(b))


def full_wertung(nr=215, state=4):
    b = struct.pack(">IIHBB", 150, 230, nr, state, 0)
    b += struct.pack(">IBBxx", 120, 5, 2) + b"\0" * 64
    b += bytes([1, 2, 0, 0, 9]) * 30 + bytes([2, 0, 0, 0, 0]) + bytes([0, 1, 0, 0, 0])
    assert len(b) == 244
    return b


starter_long = (struct.pack(">HBBII", 215, 5, 12, 8750, 0) + text("Sheet", 32) + text("Club", 32)
                + text("Kategorie", 52) + b"\0" * 8 + struct.pack(">I", 70) + text("BDR", 32) + text("GER", 4))
sprotler = struct.pack(">HBx", 2638, 2) + text("Anna", 32) + text("Maier", 32)
full_starter = (text("RC West", 32) + text("Sheet", 32) + sprotler + b"\0" * 68 * 5
                + bytes([2, 2, 6, 1]) + text("WRV", 32) + text("AUT", 4) + struct.pack(">HH", 215, 2024)
                + b"2101a\0\0\0" + b"2305bxyz" + b"\0" * 8 * 28)
assert len(full_starter) == 756
whole_starter = struct.pack(">HBBxxxx", 215, 2, 6) + text("Sheet", 32) + b"2101a\0\0\0" * 30
training = struct.pack(">IIIIxxxxI", 1700000000, 1700003600, 300, 1700000100, 2)
training += (struct.pack(">I", 1700000000) + text("Slot", 60)) * 3
names = text("Ansager", 32) + text("Schreiber", 32) + text("Obmann", 32)

seeds = {
    "clock_start": frame(1, 1, struct.pack(">H", 90)),
    "clock_start_short": frame(1, 1, b"\x5a"),
    "clock_stop": frame(1, 2),
    "clock_reset": frame(1, 3),
    "count_down": frame(1, 4, b"\x01"),
    "next_starter": frame(2, 1, starter_long),
    "next_starter_old": frame(2, 1, starter_long[:140]),
    "next_starter_unterminated": frame(2, 1, b"\x00\x07\x00\x00" + b"x" * 172),
    "running_score": frame(2, 2, struct.pack(">HBBii", 215, 3, 5, 1234, -50) + b"N" * 32),
    "traffic_light": frame(2, 3, b"\x01"),
    "place": frame(2, 4, b"\x07"),
    "result_list": frame(2, 5, struct.pack(">HBxi", 215, 3, 12345) + struct.pack(">HBxi", 216, 255, -99998)),
    "result_list_odd": frame(2, 5, b"\x00" * 11),
    "starter_request": frame(2, 6, struct.pack(">HHH", 101, 65535, 215)),
    "requested_starter": frame(2, 7, starter_long),
    "pause": frame(2, 8, b"\x01"),
    "training_times": frame(2, 9, training),
    "training_times_short": frame(2, 9, training[:30]),
    "factor_list": frame(2, 10, struct.pack(">HHHH", 300, 1234, 4464, 4464)),
    "record": frame(2, 11, struct.pack(">H", 215) + b"r" * 62),
    "award_ceremony": frame(2, 12, struct.pack(">HH", 57, 3)),
    "judgement_request": frame(3, 1, struct.pack(">h", -2)),
    "competition_request": frame(3, 2),
    "result_list_request": frame(3, 3),
    "quali_list": frame(3, 4, struct.pack(">HHHH", 1, 2, 65535, 7)),
    "ready": frame(3, 5),
    "competition": frame(4, 1, bytes([29, 11]) + struct.pack(">H", 2025) + text("Ort", 32)
                         + text("Veranstalter", 32) + b"W" * 32 + b"\x01\x00"),
    "judge_names": frame(4, 2, names),
    "full_starter": frame(4, 3, full_starter),
    "full_starter_short": frame(4, 3, full_starter[:100]),
    "current_exercise": frame(4, 4, struct.pack(">H", 17)),
    "release_sheet": frame(4, 5),
    "close_sheet": frame(4, 6),
    "exercise_mark": frame(4, 7, struct.pack(">IIIHBBB3x", 150, 230, 120, 215, 5, 3, 2) + bytes([1, 0, 2, 0, 7, 0, 0, 0])),
    "full_judgement": frame(4, 8, full_wertung()),
    "starter_response": frame(4, 9, struct.pack(">IHBB", 0x12345678, 4464, 1, 3) + b"t" * 256),
    "status_request": frame(4, 10),
    "whole_judgement": frame(5, 1, whole_starter + full_wertung() + full_wertung(state=3)),
    "whole_judgement_bad": frame(5, 1, whole_starter + full_wertung()[:100]),
    "all_judge_names": frame(5, 2, names * 3),
    "text_message": frame(5, 3, bytes([14, 5, 9, 1]) + "Grüße".encode() + b"\0"),
    "text_message_unterminated": frame(5, 3, bytes([25, 61, 61, 3]) + b"z" * 40),
    "too_short": b"\x02\x02\x00",
    "unknown_group": frame(6, 1, b"\x05"),
    "unknown_sub": frame(2, 13),
}
os.makedirs("corpus", exist_ok=True)
for name, data in seeds.items():
    assert len(data) <= 1024, name
    with open(os.path.join("corpus", name), "wb") as f:
        f.write(data)
