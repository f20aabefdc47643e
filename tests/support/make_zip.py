#!/usr/bin/env python3
"""Writes a zip archive for tests, entries given as JSON.

Usage: make_zip.py OUT.zip ENTRIES.json
ENTRIES.json: [{"name": "a.exe", "data": "...", "link": false, "stored": false}, ...]
An entry with "link" is a symbolic link whose target is its data. Names are stored exactly as
given, "../" and leading "/" included.
"""
import json
import sys
import zipfile

with open(sys.argv[2]) as f:
    entries = json.load(f)
out = sys.argv[1]
with zipfile.ZipFile(out, "w") as archive:
    for entry in entries:
        info = zipfile.ZipInfo(entry["name"], date_time=(2026, 1, 1, 0, 0, 0))
        info.create_system = 3  # Unix, so the mode below is read
        mode = 0o120777 if entry.get("link") else 0o100755
        info.external_attr = mode << 16
        info.compress_type = zipfile.ZIP_STORED if entry.get("stored") else zipfile.ZIP_DEFLATED
        archive.writestr(info, entry["data"])
