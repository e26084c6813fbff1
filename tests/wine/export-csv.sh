#!/usr/bin/env bash
# Has the history exported through the real Save As dialog, then reads the file back as others
# would: with Python's csv module, a reader that is not Quellar's own, and with LibreOffice Calc
# (libreoffice-calc), converting headless by its default import rules, as a spreadsheet user
# opening the file gets it. Calc's cells are read back from the flat spreadsheet it writes.
#   export-csv.sh WINE_RUN SESSION_DIR WINE_EXPORT_EXE
set -euo pipefail
run=$1 session=$2 exe=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUELLAR_EXPORT_DIR=$out "$run" "$session" "$exe" --gtest_filter=ExportTest.WritesEveryRecordWhereTheUserChose

files=("$out"/Quellar-history-*.csv)
[ ${#files[@]} -eq 1 ] && [ -f "${files[0]}" ] || { echo "expected one exported file, found ${files[*]}" >&2; exit 1; }
csv=${files[0]}
# Calc keeps its profile in HOME: a fresh one of its own, so that no setting of the machine's
# user changes how it reads the file.
command -v soffice >/dev/null || { echo "soffice is missing: run scripts/install-deps.sh (libreoffice-calc)" >&2; exit 1; }
HOME=$out/home timeout 120 soffice --headless --convert-to fods --outdir "$out/calc" "$csv" >"$out/soffice.log" 2>&1 ||
    { cat "$out/soffice.log" >&2; exit 1; }

exec python3 - "$csv" "$out/calc/$(basename "${csv%.csv}").fods" <<'PY'
import csv
import sys
import xml.etree.ElementTree as ET

path, fods = sys.argv[1], sys.argv[2]
raw = open(path, "rb").read()
raw.decode("utf-8")  # strict: any byte that is not UTF-8 fails here
lines = raw.split(b"\r\n")
if lines[-1] != b"" or any(b"\n" in line or b"\r" in line for line in lines):
    sys.exit("every line must end in CR LF, the last one included")

with open(path, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, dialect="excel", strict=True))
want = [
    ["Number", "Date", "Time", "Offset", "Date and Time", "UTC", "Minutes", "Kind"],
    ["1", "2026-12-23", "15:04", "UTC+01:00", "2026-12-23T15:04:00", "2026-12-23T14:04:00Z", "42", "Smoke"],
    ["2", "", "", "", "", "", "130", "Cheat"],
    ["3", "2026-12-23", "18:30", "UTC+01:00", "2026-12-23T18:30:00", "2026-12-23T17:30:00Z", "12", "Bulk"],
    ["4", "2026-12-23", "18:30", "UTC+01:00", "2026-12-23T18:30:00", "2026-12-23T17:30:00Z", "12", "Bulk"],
    ["5", "2026-12-24", "08:15", "UTC-05:00", "2026-12-24T08:15:00", "2026-12-24T13:15:00Z", "5", "Smoke"],
]
if rows != want:
    sys.exit("csv read:\n" + "\n".join(map(repr, rows)) + "\nexpected:\n" + "\n".join(map(repr, want)))
print(f"{path}: {len(rows) - 1} records read back by Python's csv module")

# Each cell as Calc typed it: ("float", "42"), ("date", "2026-12-23T15:04:00"), ("string", "15:04"),
# or None for an empty one.
T = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
O = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
sheet = []
for row in ET.parse(fods).getroot().iter(T + "table-row"):
    cells = []
    for cell in row.findall(T + "table-cell"):
        kind = cell.get(O + "value-type")
        value = {"float": cell.get(O + "value"), "date": cell.get(O + "date-value")}.get(kind, "".join(cell.itertext()).strip())
        cells += [(kind, value) if kind else None] * int(cell.get(T + "number-columns-repeated", "1"))
    while cells and cells[-1] is None:
        cells.pop()
    if cells:
        sheet.append(cells)

# The type that the default import must give each column of a record; a date's value is the
# cell's text, and the local date and time one value, to the second.
kinds = ["float", "date", "string", "string", "date", "string", "float", "string"]
expected = [[("string", name) for name in want[0]]]
expected += [[None if text == "" else (kind, text) for kind, text in zip(kinds, record)] for record in want[1:]]
if sheet != expected:
    sys.exit("Calc read:\n" + "\n".join(map(repr, sheet)) + "\nexpected:\n" + "\n".join(map(repr, expected)))
print(f"{fods}: Calc read Date as a date, Date and Time as a date and time, UTC as its text, Minutes as numbers")
PY
