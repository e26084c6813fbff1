#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quellar need, but only when something is
# missing, so a ready machine pays nothing. Run as root (or with sudo available).
set -euo pipefail

need=()
have() { command -v "$1" >/dev/null 2>&1; }
pkg_ok() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have cmake || need+=(cmake)
have g++ || need+=(g++)
have clang++ || need+=(clang)
pkg_ok libclang-rt-14-dev || pkg_ok libclang-rt-dev || need+=(libclang-rt-14-dev)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
have i686-w64-mingw32-g++-posix || need+=(mingw-w64)
have wine || need+=(wine)
pkg_ok wine32:i386 || need+=(wine32:i386)
have Xvfb || need+=(xvfb)
have xauth || need+=(xauth)
have xdotool || need+=(xdotool)
have xprop || need+=(x11-utils)
have lnkinfo || need+=(liblnk-utils)
have wrestool || need+=(icoutils)
have rsvg-convert || need+=(librsvg2-bin)
have exiftool || need+=(libimage-exiftool-perl)
have import || need+=(imagemagick)
[ -e /usr/share/wine/fonts/tahoma.ttf ] || need+=(fonts-wine)
have python3 || need+=(python3)
have zip || need+=(zip)
have unzip || need+=(unzip)
have makensis || need+=(nsis)
have soffice || need+=(libreoffice-calc)

[ ${#need[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
echo "Installing: ${need[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
