#!/usr/bin/env python3
"""Preprocessed size of every translation unit of a build (lines after -E), largest first.

A precompiled header that the build forces into every unit is left out: the figure is what the
unit's own includes cost.

Usage: scripts/tu-sizes.py [build/default] [--top N]
"""
import json, os, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

argv = sys.argv[1:]
top = 25
if "--top" in argv:
    i = argv.index("--top")
    top = int(argv[i + 1])
    del argv[i:i + 2]
build = argv[0] if argv else "build/default"
commands = json.load(open(os.path.join(build, "compile_commands.json")))

def measure(entry):
    argv = entry["command"].split()
    out = []
    skip = False
    for a in argv:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ", "-include"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    out += ["-E", "-o", "-"]
    text = subprocess.run(out, cwd=entry["directory"], capture_output=True, text=True).stdout
    return text.count("\n"), os.path.relpath(entry["file"])

commands = [c for c in commands if "cmake_pch" not in c["file"]]
with ThreadPoolExecutor(os.cpu_count()) as pool:
    sizes = sorted(pool.map(measure, commands), reverse=True)
total = sum(s for s, _ in sizes)
print(f"{len(sizes)} units, {total} preprocessed lines in all")
for s, f in sizes[:top]:
    print(f"{s:8d}  {f}")
