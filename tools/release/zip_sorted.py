#!/usr/bin/python3
"""A zip of FOLDER's contents (or of FOLDER itself with 1 as KEEP_FOLDER),
the same bytes from any build: entries sorted, each dated SOURCE_DATE_EPOCH,
with fixed modes and no owner. Python's zipfile writes exactly what it is
given, where zip(1) adds the files' own times and owners.

    zip_sorted.py ZIP FOLDER KEEP_FOLDER
"""
import os, sys, time, zipfile
zip_path, folder, keep_folder = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
base = os.path.dirname(folder) if keep_folder else folder
entries = []
for top, dirs, files in os.walk(folder):
    for name in dirs + files:
        entries.append(os.path.join(top, name))
if keep_folder:
    entries.append(folder)
with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for path in sorted(entries, key=lambda p: os.path.relpath(p, base)):
        name = os.path.relpath(path, base) + ("/" if os.path.isdir(path) else "")
        info = zipfile.ZipInfo(name, stamp)
        info.create_system = 3
        if os.path.isdir(path):
            info.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(info, b"")
        else:
            executable = os.access(path, os.X_OK) or path.endswith(".exe")
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
