#!/usr/bin/python3
"""A picture far larger than the game ever draws, as the room's backdrop: a
PNG of 16384x16384 pixels that compresses to under a megabyte. It is refused
from its header with one line naming it, the room is black where it would
be, and the game's peak memory stays that of the ordinary pack, in the
window's size and in full screen at 1920x1080 (where each picture is made
again at the output's scale). A picture twice the screen's size at the
densest set, the largest allowed, is drawn.

    picture_limit_test.py OLVEND_REPLAY PACK
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # the tests write nothing beside their sources
from checks import ROOM_SCRIPT, check, finish  # noqa: E402

REPLAY, PACK = sys.argv[1], sys.argv[2]


def write_png(path, width, height):
    """A grey PNG of the size, row by row: never the whole picture in memory."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    packer = zlib.compressobj(9)
    row = b"\0" + b"\x80" * width  # filter byte, then one grey byte a pixel
    body = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        out.write(chunk(b"IDAT", body))
        out.write(chunk(b"IEND", b""))


def play(pack, size, shot):
    """Plays into the room; (peak resident KiB, stderr lines)."""
    script = os.path.join(pack, "room.txt")
    with open(script, "w") as out:
        out.write(ROOM_SCRIPT)
    proc = subprocess.Popen([REPLAY, "--render", "--lang", "ja", "--size", size, "--assets", pack,
                             "--shot", f"20={shot}", script],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    err = proc.stderr.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    check(proc.returncode == 0, f"{pack} at {size}: exits 0 (got {proc.returncode})")
    return usage.ru_maxrss, [line for line in err.splitlines() if line.startswith("olvend:")]


def room_pixel(shot, x, y):
    from PIL import Image
    with Image.open(shot) as picture:
        return picture.convert("RGB").getpixel((x, y))


with tempfile.TemporaryDirectory() as work:
    normal = os.path.join(work, "normal")
    huge = os.path.join(work, "huge")
    largest = os.path.join(work, "largest")
    for pack in (normal, huge, largest):
        shutil.copytree(os.path.join(PACK, "img"), os.path.join(pack, "img"))
        shutil.copytree(os.path.join(PACK, "mp3"), os.path.join(pack, "mp3"))
    # Only the 1x backdrop is replaced: the denser sets' MAP, no longer
    # its density times this one's size, is then not drawn either.
    write_png(os.path.join(huge, "img", "MAP.png"), 16384, 16384)
    check(os.path.getsize(os.path.join(huge, "img", "MAP.png")) < 1024 * 1024, "the huge PNG is under a megabyte")
    write_png(os.path.join(largest, "img", "MAP.png"), 4800, 3600)

    for size in ("800x600", "1920x1080"):
        shot = os.path.join(work, f"shot-{size}.png")
        normal_peak, normal_lines = play(normal, size, shot)
        check(normal_lines == [], f"the ordinary pack at {size} is quiet: {normal_lines}")
        huge_peak, huge_lines = play(huge, size, shot)
        print(f"peak memory at {size}: {normal_peak} KiB with the ordinary pack, {huge_peak} KiB with the huge MAP.png")
        check(len(huge_lines) == 1 and "img/MAP.png" in huge_lines[0] and "16384x16384" in huge_lines[0],
              f"at {size}, one line names the huge picture: {huge_lines}")
        check(huge_peak <= normal_peak * 1.2, f"at {size}, peak memory within 1.2x the ordinary pack's")
        check(room_pixel(shot, 400, 100) == (0, 0, 0), f"at {size}, the room is black where the picture would be")
        largest_peak, largest_lines = play(largest, size, shot)
        check(largest_lines == [], f"at {size}, the largest picture allowed is drawn, without a word: {largest_lines}")
        check(room_pixel(shot, 400, 100) == (128, 128, 128), f"at {size}, the largest picture is drawn")
        print(f"peak memory at {size} with a 4800x3600 MAP.png: {largest_peak} KiB")

finish("picture_limit")
