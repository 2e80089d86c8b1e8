#!/usr/bin/python3
"""Draws every distinct picture of the scripted playthroughs as one sheet.

    contact-sheet.py OLVEND_REPLAY SOURCE_DIR LANG OUT.png

Each script of SOURCE_DIR/tests/scripts is traced with olvend-replay; a frame
is kept where its screen, its full-screen picture and its texts together
differ from every frame kept before (in any script), drawn
offscreen with the default pack (SOURCE_DIR/assets) and the texts in LANG
(a language's code), and set on the sheet as a thumbnail labelled script:frame.
Debian's Pillow (python3-pil), run by Debian's python3.
"""
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

COLUMNS, WIDTH, HEIGHT, LABEL = 5, 320, 240, 16


def distinct_frames(replay, assets, script, seen):
    trace = subprocess.run([replay, "--trace", "--assets", assets, script],
                           capture_output=True, text=True, check=True).stdout
    kept = []
    for line in trace.splitlines():
        record = json.loads(line)
        if record.get("frame", 0) == 0:
            continue
        texts = [call for call in record["calls"] if call[0] in ("DrawString", "DrawFormatString")]
        picture = [call for call in record["calls"] if call[0] == "DrawGraph"][:1]
        signature = json.dumps([record["screen"], picture, texts], ensure_ascii=False)
        if signature not in seen:
            seen.add(signature)
            kept.append(record["frame"])
    return kept


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    replay, source, language, out = argv[1:]
    assets = os.path.join(source, "assets")
    scripts_dir = os.path.join(source, "tests", "scripts")
    shots = []
    seen = set()
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(f for f in os.listdir(scripts_dir) if f.endswith(".txt")):
            script = os.path.join(scripts_dir, name)
            frames = distinct_frames(replay, assets, script, seen)
            args = []
            for frame in frames:
                args += ["--shot", f"{frame}={tmp}/{name}-{frame}.png"]
            subprocess.run([replay, "--assets", assets, "--lang", language, *args, script],
                           capture_output=True, check=True)
            shots += [(f"{name[:-4]}:{frame}", f"{tmp}/{name}-{frame}.png") for frame in frames]
        rows = (len(shots) + COLUMNS - 1) // COLUMNS
        sheet = Image.new("RGB", (COLUMNS * WIDTH, rows * (HEIGHT + LABEL)), (40, 40, 40))
        draw = ImageDraw.Draw(sheet)
        for i, (label, path) in enumerate(shots):
            x, y = (i % COLUMNS) * WIDTH, (i // COLUMNS) * (HEIGHT + LABEL)
            picture = Image.open(path).convert("RGB").resize((WIDTH - 4, HEIGHT), Image.LANCZOS)
            sheet.paste(picture, (x + 2, y + LABEL))
            draw.text((x + 4, y + 2), label, fill=(230, 230, 230))
    sheet.save(out, optimize=True)
    print(f"contact-sheet.py: {len(shots)} pictures in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
