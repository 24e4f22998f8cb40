#!/usr/bin/env python3
"""Seeds the fuzz targets' corpora with the starter data's own files: each target gets the archive entries
of the kinds it reads, with the leading bytes the target expects before a file."""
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
}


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
        extensions, prefix = seeds
        for path in archives:
            for name, body in entries(path):
                extension = os.path.splitext(name)[1].lower()
                if extension not in extensions:
                    continue
                lead = prefix if prefix is not None else (b"\x01\x00" if extension == ".wav" else b"\x00\x00")
                open(os.path.join(folder, "seed-" + name), "wb").write(lead + body)


if __name__ == "__main__":
    main()
