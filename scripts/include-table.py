#!/usr/bin/env python3
"""Counts the #include lines from one source folder to another, and checks the layers.

Usage: scripts/include-table.py [game|runtime|top]   one line per pair "from -> to: N", then circles
       scripts/include-table.py --check               every include follows the layers below;
                                                      prints each one that does not, exits 1 then
A folder includes only folders of a lower rank (same rank: neither includes the other). The one
upward include allowed is the game's narrow access header to its central objects.
"""
import os, re, sys
from collections import Counter

LAYERS = {
    "top": ["core", "runtime", "game", "launch"],
    "runtime": ["platform", "log", "object", "config tasks", "modules", "save", "reflect", "assets math",
                "input", "world", "physics navigation", "ai", "render audio", "ui", "engine"],
    "game": ["base", "types", "state", "framework", "library", "characters", "screens", "central"],
}
ALLOWED_UP = {"game/central/CentralAccess.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def rank(level, name):
    for i, line in enumerate(LAYERS[level]):
        if name in line.split():
            return i
    return None


def folder(level, path):
    parts = path.split("/")
    if level == "top":
        return parts[0] if parts[0] in LAYERS["top"] else None
    if parts[0] != level:
        return parts[0] if level == "game" and parts[0] in ("core", "runtime") else None
    return "/".join(parts[:2]) if len(parts) > 2 else None


def includes(level):
    bases = LAYERS["top"] if level == "top" else [level]
    for base in bases:
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                source = folder(level, path)
                if source is None:
                    continue
                for number, line in enumerate(open(path, encoding="utf-8"), 1):
                    m = INCLUDE.match(line)
                    if m:
                        target = folder(level, m.group(1))
                        if target and target != source:
                            yield path, number, source, target, m.group(1)


def check():
    bad = 0
    for level in LAYERS:
        for path, number, source, target, header in includes(level):
            if header in ALLOWED_UP:
                continue
            a = rank(level, source.split("/")[-1])
            b = rank(level, target.split("/")[-1])
            if level == "game" and target in ("core", "runtime"):
                continue
            if a is None or b is None or b >= a:
                print(f"{path}:{number}: {source} must not include {header}")
                bad += 1
    print(f"{bad} include(s) against the layers")
    return 1 if bad else 0


if __name__ == "__main__":
    if "--check" in sys.argv:
        sys.exit(check())
    level = sys.argv[1] if len(sys.argv) > 1 else "game"
    pairs = Counter((s, t) for _, _, s, t, _ in includes(level))
    for (a, b), n in sorted(pairs.items()):
        print(f"{a} -> {b}: {n}")
    for a, b in sorted({tuple(sorted(p)) for p in pairs if (p[1], p[0]) in pairs}):
        print(f"circle: {a} <-> {b} ({pairs[(a, b)]} / {pairs[(b, a)]})")
