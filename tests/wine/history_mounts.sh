#!/usr/bin/env bash
# The small file systems that the history data-file tests write to, mounted around them:
#   DIR/full      a 128 KiB tmpfs, filled up by the test while a save runs
#   DIR/readonly  a read-only tmpfs holding a documents folder with a data file
#   DIR/coarse    a small ext4 with 128-byte inodes, whose file times keep whole seconds, where
#                 a folder can be made append-only (chattr +a), with no blocks kept for root
#   DIR/away      DIR/drive bound there, so that a test can take the "drive" away and bring it
#                 back (umount, mount --bind), leaving the empty mount point meanwhile
# DIR/ready marks a successful mount; without root the tests that need it are skipped,
# unless QUELLAR_REQUIRE_MOUNTS is set (as in CI): then a failed mount fails.
#   history_mounts.sh start|stop DIR
set -uo pipefail
cmd=$1
dir=$2

stop() {
    rm -f "$dir/ready"
    local m
    for m in away full readonly coarse; do
        if mountpoint -q "$dir/$m" 2>/dev/null; then
            umount "$dir/$m"
        fi
    done
    rm -f "$dir/coarse.img"
    rm -rf "$dir/drive" "$dir/away"
}

start() {
    stop
    mkdir -p "$dir/full" "$dir/readonly"
    if ! mount -t tmpfs -o size=128k quellar-full "$dir/full" 2>/dev/null; then
        if [[ -n ${QUELLAR_REQUIRE_MOUNTS:-} ]]; then
            echo "cannot mount a tmpfs here (not root?), and QUELLAR_REQUIRE_MOUNTS is set" >&2
            exit 1
        fi
        echo "cannot mount a tmpfs here (not root?): the tests on small file systems will be skipped"
        exit 0
    fi
    mount -t tmpfs -o size=128k quellar-readonly "$dir/readonly" || exit 1
    mkdir -p "$dir/readonly/docs/[velloran]QuellarData"
    printf '200\r\nS\r\n' >"$dir/readonly/docs/[velloran]QuellarData/Quellar.dta"
    mount -o remount,ro "$dir/readonly" || exit 1
    mkdir -p "$dir/coarse" "$dir/away" "$dir/drive"
    rm -f "$dir/coarse.img"
    truncate -s 8M "$dir/coarse.img" && mkfs.ext4 -q -F -m 0 -I 128 "$dir/coarse.img" 2>/dev/null || exit 1
    mount -o loop "$dir/coarse.img" "$dir/coarse" || exit 1
    mount --bind "$dir/drive" "$dir/away" || exit 1
    touch "$dir/ready"
}

case $cmd in
    start) start ;;
    stop) stop ;;
    *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
