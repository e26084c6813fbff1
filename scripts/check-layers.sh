#!/usr/bin/env bash
# Lists the includes between the folders of src/ and fails on one that runs upward, or on files
# that include each other in a loop. The folders, from the top down:
#   app      start-up and AppState, the one program-wide record
#   timer    the main window, its commands and the interval rules
#   stats    the Statistics window
#   history  the history list and the data file
#   links    the Links dialog and shortcut files
#   about    the About box and the web-site visit
#   shell    the services that the subsystems share: notification icon, dressing, Explorer
#   common   window-free helpers and record types that several subsystems use
#   res      the resources
# A folder may include its own files and those of the folders below it. A file and its header
# (X.cpp and X.h) count as one unit for the loop test. Usage: scripts/check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
exec python3 - "$src" "$0" <<'PY'
import os
import re
import sys

ORDER = ["app", "timer", "stats", "history", "links", "about", "shell", "common", "res"]
rank = {name: i for i, name in enumerate(ORDER)}
src = os.path.normpath(sys.argv[1])
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
failures = []

folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
for folder in folders:
    if folder not in rank:
        failures.append(f"src/{folder}/ has no place in the order of folders: add it to {sys.argv[2]}")

between = {}   # (from folder, to folder) -> count
edges = {}     # unit -> set of units
for folder in folders:
    for root, _, names in os.walk(os.path.join(src, folder)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp", ".rc")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            unit = os.path.splitext(rel)[0]
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if "/" not in target:  # beside the including file, as the resource script's
                        target = os.path.join(os.path.dirname(rel), target)
                    if not os.path.exists(os.path.join(src, target)):
                        continue  # a generated file, outside src/
                    to = target.split("/")[0]
                    between[(folder, to)] = between.get((folder, to), 0) + 1
                    if folder in rank and to in rank and rank[to] < rank[folder]:
                        failures.append(f"src/{rel}:{number} includes {target}, in a folder above {folder}/")
                    to_unit = os.path.splitext(target)[0]
                    if to_unit != unit:
                        edges.setdefault(unit, set()).add(to_unit)

print("includes between folders (from -> to: count)")
for (a, b), count in sorted(between.items(), key=lambda item: (rank.get(item[0][0], 99), rank.get(item[0][1], 99))):
    if a != b:
        print(f"  {a:8} -> {b:8} {count}")

# Loops: a depth-first walk that meets a unit still on its own path.
state = {}
path = []
def visit(unit):
    state[unit] = "open"
    path.append(unit)
    for nxt in sorted(edges.get(unit, ())):
        if state.get(nxt) == "open":
            failures.append("loop: " + " -> ".join(path[path.index(nxt):] + [nxt]))
        elif nxt not in state:
            visit(nxt)
    path.pop()
    state[unit] = "done"
for unit in sorted(edges):
    if unit not in state:
        visit(unit)

for failure in failures:
    print("FAIL " + failure)
sys.exit(1 if failures else 0)
PY
