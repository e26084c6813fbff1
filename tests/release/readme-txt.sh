#!/usr/bin/env bash
# Checks the form of README.txt, the guide that ships beside Quellar.exe for Windows users, and
# of LICENCE.txt, which the setup's licence page shows: CR LF line ends, lines of at most 78
# characters; and of the guide alone: plain text with no Markdown, nothing of the developers'
# world, every menu command by the name that its menu shows, and the names of the history's
# files as the program composes them.
#   readme-txt.sh SOURCE_DIR
set -euo pipefail
exec python3 - "$1" <<'PY'
import re
import sys

root = sys.argv[1]
failures = []
def fail(message, name="README.txt"):
    failures.append(f"{name}: {message}")

# The form that the licence box of the setup and Notepad both show as written: plain ASCII,
# CR LF line ends, lines of at most 78 characters, no tabs or trailing blanks.
def read_plain_text(name):
    raw = open(f"{root}/{name}", "rb").read()
    try:
        raw.decode("ascii")
    except UnicodeDecodeError as e:
        fail(f"a byte that is not plain ASCII at offset {e.start}", name)
    if not raw.endswith(b"\r\n"):
        fail("the last line has no CR LF", name)
    lines = raw.split(b"\r\n")[:-1]
    for number, line in enumerate(lines, 1):
        if b"\n" in line or b"\r" in line:
            fail(f"line {number}: a line end that is not CR LF", name)
        if len(line) > 78:
            fail(f"line {number}: {len(line)} characters", name)
        if b"\t" in line or line != line.rstrip():
            fail(f"line {number}: a tab or trailing blanks", name)
    return raw, lines

read_plain_text("LICENCE.txt")
raw, lines = read_plain_text("README.txt")
for number, line in enumerate(lines, 1):
    text = line.decode("ascii", "replace")
    # Markdown: headings, emphasis, code, links and pictures, rules and underlines, tables,
    # quotes, and HTML.
    for pattern, what in [(r"^\s*#", "a heading"), (r"\*\*|__|`", "emphasis or code"),
                          (r"\]\(|!\[|<https?:", "a link or picture"), (r"^\s*([-=*_])\1{2,}\s*$", "a rule or underline"),
                          (r"^\s*\|.*\|\s*$", "a table row"), (r"^\s*>", "a quote"), (r"^\s*\* ", "a star bullet"),
                          (r"</?[a-z]+>", "an HTML tag")]:
        if re.search(pattern, text):
            fail(f"line {number}: {what}: {text}")
    for word in ["Linux", "Wine", "Debian", "mingw", "CMake", "cmake", "Xvfb", "compile", "scripts/", ".sh"]:
        if word in text:
            fail(f"line {number}: \"{word}\" belongs to the developers' README: {text}")

# Every name of a history file in the guide must be one that the program composes.
paths = open(f"{root}/src/history/DataPaths.cpp").read()
for name in sorted(set(re.findall(rb"Quellar\.dta[.\w]*", raw))):
    suffix = name.decode()[len("Quellar.dta"):].rstrip(".")
    if suffix and f'"{suffix}"' not in paths:
        fail(f"{name.decode()}: the program composes no such file (src/history/DataPaths.cpp)")

# Every command of the menus is explained under the name that the menu shows.
script = open(f"{root}/src/res/Quellar.rc", encoding="utf-8", errors="replace").read()
guide = raw.decode("ascii", "replace")
# (The grey titles at the top of the pop-up menus are no commands.)
for item, command in sorted(set(re.findall(r'^\s*MENUITEM\s+"([^"]+)"\s*,\s*(\w+)', script, re.M))):
    if command == "ID_MENU_TITLE":
        continue
    # The access key's mark is not shown, nor is the shortcut key after a tab a part of the name.
    shown = item.split("\\t")[0].replace("&&", "\0").replace("&", "").replace("\0", "&")
    if shown not in guide:
        fail(f"the menu command \"{shown}\" is not in the guide")

for message in failures:
    print("FAIL:", message, file=sys.stderr)
sys.exit(1 if failures else 0)
PY
