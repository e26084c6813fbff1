#!/usr/bin/env bash
# Reads Quellar.exe's version block, icon and manifest back with tools that are not Quellar's
# own (exiftool, icoutils' wrestool and icotool, binutils' objdump) and checks what they find.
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

# The application icon (group 108): exactly two images, 32x32 and 16x16, of 16 colours, each
# of which icotool can also turn into a picture.
if wrestool -x --type=14 --name=108 -o "$work/app.ico" "$exe" && [ -s "$work/app.ico" ]; then
    images=$(icotool -l "$work/app.ico")
    expected_images="--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16
--icon --index=2 --width=16 --height=16 --bit-depth=4 --palette-size=16"
    [ "$images" = "$expected_images" ] || fail "the icon's images are:"$'\n'"$images"
    icotool -x -o "$work" "$work/app.ico" && [ "$(ls "$work"/*.png 2>/dev/null | wc -l)" = 2 ] ||
        fail "icotool could not extract both icon images"
else
    fail "wrestool found no icon group 108"
fi

# The manifest (type 24, id 1): asInvoker, the supported systems, common controls 6.
if wrestool -x --raw --type=24 --name=1 -o "$work/manifest.xml" "$exe" && [ -s "$work/manifest.xml" ]; then
    if command -v xmllint >/dev/null; then
        xmllint --noout "$work/manifest.xml" || fail "the manifest is not well-formed XML"
    fi
    for needle in 'requestedExecutionLevel level="asInvoker" uiAccess="false"' \
                  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
                  'supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"' \
                  'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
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

[ "$failures" = 0 ]
