#!/usr/bin/env bash
# Has the history exported through the real Save As dialog, then reads the file back with
# Python's csv module, a reader that is not Quellar's own, as a spreadsheet would take it.
#   export-csv.sh WINE_RUN SESSION_DIR WINE_EXPORT_EXE
set -euo pipefail
run=$1 session=$2 exe=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QUELLAR_EXPORT_DIR=$out "$run" "$session" "$exe" --gtest_filter=ExportTest.WritesEveryRecordWhereTheUserChose

exec python3 - "$out" <<'PY'
import csv
import glob
import sys

files = glob.glob(sys.argv[1] + "/Quellar-history-*.csv")
if len(files) != 1:
    sys.exit(f"expected one exported file, found {files}")
raw = open(files[0], "rb").read()
text = raw.decode("utf-8")  # strict: any byte that is not UTF-8 fails here
lines = raw.split(b"\r\n")
if lines[-1] != b"" or any(b"\n" in line or b"\r" in line for line in lines):
    sys.exit("every line must end in CR LF, the last one included")

with open(files[0], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f, dialect="excel", strict=True))
want = [
    ["Number", "Date", "Time", "Offset", "Minutes", "Kind"],
    ["1", "2026-12-23", "15:04", "UTC+01:00", "42", "Smoke"],
    ["2", "", "", "", "130", "Cheat"],
    ["3", "2026-12-23", "18:30", "UTC+01:00", "12", "Bulk"],
    ["4", "2026-12-23", "18:30", "UTC+01:00", "12", "Bulk"],
    ["5", "2026-12-24", "08:15", "UTC-05:00", "5", "Smoke"],
]
if rows != want:
    sys.exit("csv read:\n" + "\n".join(map(repr, rows)) + "\nexpected:\n" + "\n".join(map(repr, want)))
print(f"{files[0]}: {len(rows) - 1} records read back by Python's csv module")
PY
