#!/usr/bin/env python3
"""Seeds the fuzz targets' corpora with the starter data's own files: each target gets the archive entries
of the kinds it reads, with the leading bytes the target expects before a file, and the loose files of the
starter folder of those kinds. Targets whose input the starter data holds no file of get small hand-made
seeds. The saved-game and demo targets also write a seed of their own when they start: a save and a demo
of the running first level."""
import os
import struct
import sys

# target: (extensions of the archive entries, bytes put before each), or None for the archives themselves.
SEEDS = {
    "archive": None,
    "midi": ((".mid",), b"\x00"),
    "sound": ((".voc", ".wav"), None),  # the choice byte follows the kind: 0 for VOC, 1 for WAV
    "script_compiler": ((".con",), b""),
    "packed": ((), b""),
    "art": ((".art",), b""),
    "map": ((".map",), b""),
    "script": ((".con",), b""),
    "anm": ((".anm",), b""),
    "taunts": ((".rts",), b""),
    "savegame": ((), b""),
    "demo": ((), b""),
    "config": ((), b""),
    "network_file": ((), b""),
    "udp_stream": ((), b""),
    "packets": ((), b""),
}


def udp_checksum(data):
    crc = 0
    for byte in reversed(data):
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1) & 0xFFFF
    return crc


def led(items):
    """The fuzz input of a row of packets or datagrams: each led by its length, two bytes, low first."""
    return b"".join(len(item).to_bytes(2, "little") + item for item in items)


# Hand-made seeds: a configuration file, network files of each mode and a few rows of game packets from the
# other player, among them the largest a packet may be.
HAND_SEEDS = {
    "config": {
        "seed-setup.cfg": b"""[Setup]\r\nSetupVersion = "1.4"\r\n\r\n[Screen Setup]\r\nScreenWidth = 640\r\n"""
        b"""ScreenHeight = 480\r\nScreenGamma = 0x1f\r\nShadows = 1\r\n[Misc]\r\nRunMode = 1\r\n"""
        b"""[Sound Setup]\r\nFXVolume = 220\r\nMixRate = 44100\r\n[Comm Setup]\r\nPlayerName = "Brax"\r\n"""
        b"""RTSName = "BRAX.RTS"\r\nCommbatMacro#0 = "Hello"\r\n[KeyDefinitions]\r\n"""
        b"""Move_Forward = "Up" "Kpad8"\r\nFire = "LCtrl" ""\r\n[Controls]\r\nMouseSensitivity = 32768\r\n"""
        b"""MouseButton0 = "Fire"\r\nMouseAnalogScale0 = 65536\r\n""",
    },
    "network_file": {
        "seed-peers.net": b"[udp]\ninterface 192.168.0.2:1635\nmode peer\nallow 192.168.0.3\nallow 192.168.0.4:2000\n",
        "seed-server.net": b"interface any\nmode server\nbroadcast 3\n",
        "seed-client.net": b"mode client\nallow 10.0.0.1:any\n",
    },
    "packets": {
        "seed-chat-name.pkt": led([bytes([4]) + b"hello\0", bytes([6]) + b"Brax\0\0"]),
        "seed-input.pkt": led([bytes([16, 0x0f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10])]),
        "seed-keep-alive.pkt": led([bytes([127]), bytes([131, 1, 2])]),
        "seed-long-chat.pkt": led([bytes([4]) + b"x" * 574 + b"\0", bytes([4]) + b"y" * 575 + b"\0"]),
    },
}

MAX_GAME_PACKET = 576
MAX_DATAGRAM = 2048


def datagram(sequence, packets, acknowledgement=0):
    """A datagram of the numbered stream: number, flags, acknowledgement, the first packet's length when it
    carries two, the packets, and the checksum of all that, low byte first."""
    pair = len(packets) == 2
    head = bytes([sequence & 255, 0x80 if pair else 0, acknowledgement])
    if pair:
        head += len(packets[0]).to_bytes(2, "little")
    body = head + b"".join(packets)
    return body + udp_checksum(body).to_bytes(2, "little")


def udp_seeds():
    # Steps of the stream target (its first byte's low three bits choose each): foreign datagrams, a short row
    # in order with one skipped, then the largest packets, the largest datagram and one past it; and a line
    # between the two streams that queues packets from one byte to past the largest, loses, damages,
    # repeats and swaps datagrams and lets time pass.
    short = [datagram(0, [b"\x06Brax\0"]), datagram(1, [b"\x11\x00", b"\x04hi\0"]), datagram(4, [b"\x04yo\0"])]
    largest = b"\x04" + b"z" * (MAX_GAME_PACKET - 1)
    long = [datagram(0, [largest, largest]), datagram(2, [largest, b"\x04" * (MAX_DATAGRAM - 7 - MAX_GAME_PACKET)])]
    past = datagram(4, [largest, b"\x04" * (MAX_DATAGRAM + 1 - 7 - MAX_GAME_PACKET)])
    assert len(long[1]) == MAX_DATAGRAM and len(past) == MAX_DATAGRAM + 1
    foreign = lambda items: b"".join(b"\x07" + len(item).to_bytes(2, "little") + item for item in items)
    ours = lambda length, start=0: b"\x01" + length.to_bytes(2, "little") + bytes([start])
    theirs = lambda length, start=0: bytes([2, length, start])
    time = lambda units: bytes([3, units])
    line = b"".join([
        ours(1), ours(2), theirs(3), ours(MAX_GAME_PACKET - 1), ours(MAX_GAME_PACKET), ours(MAX_GAME_PACKET + 1),
        ours(0), ours(0xFFFF), b"\x00", ours(5), b"\x05", ours(6), ours(7), b"\x15\x04", b"\x0d", theirs(9),
        b"\x06", b"\x16", time(61), b"\x04", b"\x00", time(200), b"\x00"] + [ours(40, k) + theirs(8, k) for k in range(20)]
        + [b"\x05" if k % 3 == 0 else b"\x00" for k in range(20)])
    return {"seed-stream.udp": foreign(short), "seed-largest.udp": foreign(long + [past]), "seed-line.udp": line}


def entries(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<i", data, 12)[0]
    at = 16 + 16 * count
    for k in range(count):
        name = data[16 + 16 * k:28 + 16 * k].split(b"\0")[0].decode("latin-1")
        size = struct.unpack_from("<i", data, 28 + 16 * k)[0]
        yield name, data[at:at + size]
        at += size


def main():
    starter, corpus, targets = sys.argv[1], sys.argv[2], sys.argv[3:]
    archives = [os.path.join(starter, name) for name in sorted(os.listdir(starter)) if name.endswith(".grp")]
    for target in targets:
        folder = os.path.join(corpus, target)
        os.makedirs(folder, exist_ok=True)
        seeds = SEEDS.get(target, ((), b""))
        if seeds is None:
            for path in archives:
                if os.path.getsize(path) < 1 << 16:
                    open(os.path.join(folder, os.path.basename(path)), "wb").write(open(path, "rb").read())
            continue
        hand = udp_seeds() if target == "udp_stream" else HAND_SEEDS.get(target, {})
        for name, body in hand.items():
            open(os.path.join(folder, name), "wb").write(body)
        extensions, prefix = seeds
        for name in sorted(os.listdir(starter)):
            if os.path.splitext(name)[1].lower() in extensions and os.path.isfile(os.path.join(starter, name)):
                open(os.path.join(folder, "seed-" + name), "wb").write(open(os.path.join(starter, name), "rb").read())
        for path in archives:
            for name, body in entries(path):
                extension = os.path.splitext(name)[1].lower()
                if extension not in extensions:
                    continue
                lead = prefix if prefix is not None else (b"\x01\x00" if extension == ".wav" else b"\x00\x00")
                open(os.path.join(folder, "seed-" + name), "wb").write(lead + body)


if __name__ == "__main__":
    main()
