#!/usr/bin/env python3
"""Counts the #include lines from one source folder to another.

Usage: scripts/include-table.py [game|runtime|top]
  game     the folders under game/ (and core/, runtime/ as targets)
  runtime  the folders under runtime/
  top      core, runtime, game, launch
Prints one line per pair "from -> to: N", and the pairs that include each other.
"""
import os, re, sys
from collections import Counter

level = sys.argv[1] if len(sys.argv) > 1 else "game"
root = {"game": "game", "runtime": "runtime", "top": "."}[level]
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

def folder(path):
    parts = path.split("/")
    if level == "top":
        return parts[0] if parts[0] in ("core", "runtime", "game", "launch") else None
    if parts[0] != root:
        return parts[0] if level == "game" and parts[0] in ("core", "runtime") else None
    return "/".join(parts[:2]) if len(parts) > 2 else None

pairs = Counter()
for base in (["core", "runtime", "game", "launch"] if level == "top" else [root]):
    for dirpath, _, files in os.walk(base):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            source = folder(path)
            if source is None:
                continue
            for line in open(path, encoding="utf-8"):
                m = include.match(line)
                if not m:
                    continue
                target = folder(m.group(1))
                if target and target != source:
                    pairs[(source, target)] += 1
for (a, b), n in sorted(pairs.items()):
    print(f"{a} -> {b}: {n}")
circles = sorted({tuple(sorted(p)) for p in pairs if (p[1], p[0]) in pairs})
for a, b in circles:
    print(f"circle: {a} <-> {b} ({pairs[(a, b)]} / {pairs[(b, a)]})")
