#!/usr/bin/python3
"""The pack's denser pictures as the offscreen face draws them (olvend-replay
--size), which is the desktop window's canvas without a window:

- the room's backdrop on an output of 800x600, 1600x1200 and 2400x1800 is
  the 1x, 2x and 3x MAP picture, pixel for pixel, outside the sprite;
- a pack with 1x pictures only draws as before: at 1600x1200 each of its
  pixels repeated, and not a line about the sets it lacks; a denser
  picture of the wrong size, or damaged, is left for the 1x one;
- the sprite's see-through edge at 2x and 3x: where it is partly
  transparent, no pixel darker than both the floor under it and the
  sprite's own colour there (no dark fringe), and where it is transparent
  the floor itself;
- a frame at 2x and 3x holds detail finer than the 1x pixels and is
  otherwise the same picture: reduced to 800x600 it is the 1x picture, and
  no filter over the 1x picture comes near it (which pixel repetition, or a
  smoothing of the 1x picture, cannot pass).

    densities_test.py OLVEND_REPLAY PACK
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageStat

sys.dont_write_bytecode = True  # the tests write nothing beside their sources
from checks import ROOM_SCRIPT, check, finish  # noqa: E402

REPLAY, PACK = sys.argv[1], sys.argv[2]
ROOM_FRAME = 20


def shot(pack, size, work):
    """The room frame at SIZE: (picture, its kit calls, stderr)."""
    script = os.path.join(work, "room.txt")
    with open(script, "w") as f:
        f.write(ROOM_SCRIPT)
    png = os.path.join(work, f"room-{size}.png")
    run = subprocess.run([REPLAY, "--trace", "--lang", "ja", "--assets", pack, "--size", size,
                          "--shot", f"{ROOM_FRAME}={png}", script], capture_output=True, text=True, check=True)
    frame = next(json.loads(line) for line in run.stdout.splitlines() if line.startswith(f'{{"frame":{ROOM_FRAME},'))
    return Image.open(png).convert("RGB"), frame["calls"], run.stderr


def brief(errors):
    return errors.strip().replace("\n", " | ")[:300]


def rmse(a, b):
    stat = ImageStat.Stat(ImageChops.difference(a.convert("RGB"), b.convert("RGB")))
    return math.sqrt(sum(stat.sum2) / (3 * a.size[0] * a.size[1])) / 255


def differing(a, b, outside):
    """How many pixels of A and B differ, outside the box OUTSIDE."""
    diff = ImageChops.difference(a, b)
    x0, y0, x1, y1 = outside
    diff.paste((0, 0, 0), (x0, y0, x1, y1))
    return sum(1 for p in diff.getdata() if p != (0, 0, 0))


def sprite_box(calls, density):
    sprites = [c for c in calls if c[0] == "DrawGraph" and "shuzinkou" in c[3]]
    assert len(sprites) == 1, calls
    _, x, y, name, _ = sprites[0]
    return name, (x * density, y * density, (x + 50) * density, (y + 80) * density)


def picture(density, name):
    folder = "img" if density == 1 else f"img@{density}x"
    return Image.open(os.path.join(PACK, folder, name[len("img/"):]))


work = tempfile.mkdtemp()
try:
    shots = {}
    for density, size in ((1, "800x600"), (2, "1600x1200"), (3, "2400x1800")):
        frame, calls, errors = shot(PACK, size, work)
        shots[density] = (frame, calls)
        name, box = sprite_box(calls, density)
        backdrop = picture(density, "img/MAP.png").convert("RGB")
        check(differing(frame, backdrop, box) == 0,
              f"{size}: the room's backdrop is the {density}x MAP picture, pixel for pixel, outside the sprite")
        check(errors == "", f"{size}: nothing on stderr ({brief(errors)})")

    # A pack of 1x pictures only: each pixel repeated at twice the size.
    only = os.path.join(work, "only-1x")
    shutil.copytree(os.path.join(PACK, "img"), os.path.join(only, "img"))
    frame, calls, errors = shot(only, "1600x1200", work)
    _, box = sprite_box(calls, 2)
    repeated = picture(1, "img/MAP.png").convert("RGB").resize((1600, 1200), Image.NEAREST)
    check(differing(frame, repeated, box) == 0, "a 1x pack at 1600x1200: the 1x MAP, each pixel repeated")
    check(errors == "", f"a 1x pack: nothing said of the sets it lacks ({brief(errors)})")

    # A denser picture of the wrong size, or damaged, is not drawn: the 1x
    # one is, each pixel repeated; the damaged one is named once.
    original = os.path.join(PACK, "img@2x", "MAP.png")
    with open(original, "rb") as f:
        whole = f.read()
    bad_files = {
        "the 1x picture": (lambda path: shutil.copy(os.path.join(PACK, "img", "MAP.png"), path), 0),
        "a cut-off file": (lambda path: open(path, "wb").write(whole[: len(whole) // 3]), 1),
    }
    for what, (write, lines) in bad_files.items():
        pack = os.path.join(work, "bad")
        shutil.rmtree(pack, ignore_errors=True)
        shutil.copytree(os.path.join(PACK, "img"), os.path.join(pack, "img"))
        os.makedirs(os.path.join(pack, "img@2x"))
        write(os.path.join(pack, "img@2x", "MAP.png"))
        frame, calls, errors = shot(pack, "1600x1200", work)
        _, box = sprite_box(calls, 2)
        check(differing(frame, repeated, box) == 0, f"{what} as img@2x/MAP.png: the 1x MAP is drawn instead")
        # The game's own lines (a decoder may add one of its own, as libpng
        # does for any damaged file).
        said = [line for line in errors.splitlines() if line.startswith("olvend:")]
        check(len(said) == lines and all("img@2x/MAP.png" in line for line in said),
              f"{what} as img@2x/MAP.png: {lines} line(s) of the game naming it ({brief(errors)})")

    # The boy's edge on the floor, at 2x and 3x.
    for density in (2, 3):
        frame, calls = shots[density]
        name, (x0, y0, x1, y1) = sprite_box(calls, density)
        boy = picture(density, name).convert("RGBA")
        floor = picture(density, "img/MAP.png").convert("RGB")
        partial = fringe = uncovered = 0
        for y in range(y1 - y0):
            for x in range(x1 - x0):
                r, g, b, a = boy.getpixel((x, y))
                shown = frame.getpixel((x0 + x, y0 + y))
                under = floor.getpixel((x0 + x, y0 + y))
                if a == 0:
                    uncovered += shown != under
                elif a < 255:
                    partial += 1
                    # Two steps of slack for rounding in the blend.
                    if any(s < min(u, c) - 2 for s, u, c in zip(shown, under, (r, g, b))):
                        fringe += 1
        check(partial > 0 and fringe == 0,
              f"{density}x: none of the boy's {partial} partly see-through pixels is darker than floor and boy ({fringe})")
        check(uncovered == 0, f"{density}x: the floor shows as it is where the boy is see-through ({uncovered} differ)")

    # Detail beyond the 1x pixels, away from the boy (the room's left part).
    left = picture(1, "img/MAP.png").convert("RGB").crop((0, 0, 370, 600))
    for density in (2, 3):
        frame, _ = shots[density]
        region = frame.crop((0, 0, 370 * density, 600 * density))
        reduced = rmse(region.resize(left.size, Image.BOX), left)
        check(reduced <= 0.005, f"{density}x: reduced to the 1x size, the frame is the 1x picture (RMSE {reduced:.4f})")
        for name in ("NEAREST", "BOX", "BILINEAR", "HAMMING", "BICUBIC", "LANCZOS"):
            filtered = rmse(region, left.resize(region.size, getattr(Image, name)))
            check(filtered >= 0.008,
                  f"{density}x: no {name.lower()} enlargement of the 1x picture comes near it (RMSE {filtered:.4f})")
finally:
    shutil.rmtree(work)

finish("densities_test")
