#!/usr/bin/env bash
# Reads Quellar.exe's version block, icons, manifest, imports and ASLR and DEP marks back with
# tools that are not Quellar's own (exiftool, icoutils' wrestool and icotool, binutils' objdump)
# and checks what they find.
#   resources.sh QUELLAR_EXE
set -uo pipefail

exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The version block, as exiftool reads it (-n: numbers raw, so the string table's language and
# character set come out as the halves of its name).
exiftool -s -n -FileVersionNumber -ProductVersionNumber -LanguageCode -CharacterSet \
         -FileDescription -InternalName -ProductName -OriginalFileName -FileVersion -ProductVersion \
         "$exe" >"$work/version" || fail "exiftool could not read $exe"
while IFS='|' read -r tag expected; do
    actual=$(sed -n "s/^$tag *: //p" "$work/version")
    [ "$actual" = "$expected" ] || fail "$tag is \"$actual\", expected \"$expected\""
done <<'TABLE'
FileVersionNumber|1.2.7.0
ProductVersionNumber|1.2.7.0
FileDescription|Quellar
InternalName|Quellar
ProductName|Quellar
OriginalFileName|Quellar.exe
FileVersion|1, 2, 7, 0
ProductVersion|1, 2, 7, 0
TABLE
table=$(sed -n 's/^LanguageCode *: //p; s/^CharacterSet *: //p' "$work/version" | tr -d '\n' | tr 'A-F' 'a-f')
[ "$table" = "080904b0" ] || fail "the string table is \"$table\", expected \"080904b0\""

# Both icons (groups 108 and 115): full colour with alpha at every size that Windows asks for,
# the largest PNG-compressed, each image of which icotool can also turn into a picture.
expected_images="--icon --index=1 --width=16 --height=16 --bit-depth=32 --palette-size=0
--icon --index=2 --width=20 --height=20 --bit-depth=32 --palette-size=0
--icon --index=3 --width=24 --height=24 --bit-depth=32 --palette-size=0
--icon --index=4 --width=32 --height=32 --bit-depth=32 --palette-size=0
--icon --index=5 --width=40 --height=40 --bit-depth=32 --palette-size=0
--icon --index=6 --width=48 --height=48 --bit-depth=32 --palette-size=0
--icon --index=7 --width=64 --height=64 --bit-depth=32 --palette-size=0
--icon --index=8 --width=256 --height=256 --bit-depth=32 --palette-size=0"
for group in 108 115; do
    ico="$work/icon-$group.ico"
    if wrestool -x --type=14 --name=$group -o "$ico" "$exe" && [ -s "$ico" ]; then
        images=$(icotool -l "$ico")
        [ "$images" = "$expected_images" ] || fail "the images of icon $group are:"$'\n'"$images"
        # PNG's signature opens exactly one image: the largest.
        pngs=$(LC_ALL=C grep -c -a $'\x89PNG\r' "$ico")
        [ "$pngs" = 1 ] || fail "icon $group holds $pngs PNG-compressed images, expected 1"
        mkdir -p "$work/$group"
        icotool -x -o "$work/$group" "$ico" && [ "$(ls "$work/$group"/*.png 2>/dev/null | wc -l)" = 8 ] ||
            fail "icotool could not extract every image of icon $group"
    else
        fail "wrestool found no icon group $group"
    fi
done

# The small images (16, 20 and 24 pixels) are drawn on the pixel grid: every pixel wholly there
# or not at all, in a few plain colours, with no blur of scaled-down edges. And the icon of a
# wait that has ended differs from the waiting one by shape, not only by colour: its dark
# strokes (a check mark in place of the clock's hands) lie elsewhere.
for size in 16 20 24; do
    app=$(ls "$work/108"/*_${size}x${size}x32.png 2>/dev/null)
    due=$(ls "$work/115"/*_${size}x${size}x32.png 2>/dev/null)
    if [ -z "$app" ] || [ -z "$due" ]; then
        fail "no $size-pixel image in both icons"
        continue
    fi
    convert "$app" -depth 8 rgba:"$work/app-$size.rgba" && convert "$due" -depth 8 rgba:"$work/due-$size.rgba" ||
        fail "convert could not read the $size-pixel images"
    python3 - "$work/app-$size.rgba" "$work/due-$size.rgba" "$size" <<'PY' || fail "the $size-pixel images: see above"
import sys

size = int(sys.argv[3])
images = [open(path, "rb").read() for path in sys.argv[1:3]]
ok = True
dark = []
for name, data in zip(("waiting", "due"), images):
    pixels = [data[i:i + 4] for i in range(0, len(data), 4)]
    blurred = sum(1 for p in pixels if p[3] not in (0, 255))
    colours = len({p for p in pixels if p[3] == 255})
    if blurred or colours > 12:
        print(f"the {name} icon at {size} pixels has {blurred} part-transparent pixels and {colours} colours")
        ok = False
    dark.append({i for i, p in enumerate(pixels) if p[3] == 255 and max(p[:3]) < 64})
moved = len(dark[0] ^ dark[1])
if moved < size:
    print(f"the due icon at {size} pixels has its dark strokes where the waiting one has them ({moved} pixels differ)")
    ok = False
sys.exit(0 if ok else 1)
PY
done

# The manifest (type 24, id 1): asInvoker, the supported systems, DPI awareness, UTF-8, common controls 6.
if wrestool -x --raw --type=24 --name=1 -o "$work/manifest.xml" "$exe" && [ -s "$work/manifest.xml" ]; then
    if command -v xmllint >/dev/null; then
        xmllint --noout "$work/manifest.xml" || fail "the manifest is not well-formed XML"
    fi
    for needle in 'requestedExecutionLevel level="asInvoker" uiAccess="false"' \
                  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
                  'supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"' \
                  'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
                  '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' \
                  '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
                  '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>'; do
        tr -s ' \n' ' ' <"$work/manifest.xml" | grep -qF "$needle" || fail "the manifest lacks $needle"
    done
else
    fail "wrestool found no manifest (type 24, id 1)"
fi

# Every resource in English (United Kingdom), language 2057.
others=$(wrestool -l "$exe" | grep -v -- '--language=2057 ')
[ -z "$others" ] || fail "resources in another language:"$'\n'"$others"

# Only DLLs that every Windows has: no C++ run-time or thread library beside the exe.
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort)
for dll in $imports; do
    case $dll in
        advapi32.dll|comctl32.dll|comdlg32.dll|gdi32.dll|kernel32.dll|msvcrt.dll|ole32.dll|oleaut32.dll|shell32.dll|shlwapi.dll|user32.dll) ;;
        *) fail "imports $dll, which Windows does not ship" ;;
    esac
done

# ASLR and DEP: the exe can be loaded at any base (it says so and carries its base relocations)
# and its data is never run as code.
headers=$(i686-w64-mingw32-objdump -p "$exe")
for flag in DYNAMIC_BASE NX_COMPAT; do
    grep -qw "$flag" <<<"$headers" || fail "the exe is not marked $flag"
done
! grep -q "relocations stripped" <<<"$headers" || fail "the exe's relocations are stripped"
relocs=$(sed -n 's/^Entry 5 [0-9a-f]* \([0-9a-f]*\) Base Relocation Directory.*/\1/p' <<<"$headers")
[ -n "$relocs" ] && [ $((16#$relocs)) -gt 0 ] || fail "the exe has no base relocations"

[ "$failures" = 0 ]
