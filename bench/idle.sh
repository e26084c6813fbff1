#!/usr/bin/env bash
# Idle cost: Quellar with its main window hidden beside a bare program that only waits in
# WaitMessage with one 60-second timer and changes its notification icon's tip at each tick,
# both running at the same time, each in its own Wine prefix. CPU time (utime + stime) and
# voluntary context switches (all threads) of each Wine process over the same 60 seconds, read
# from /proc. The 60 seconds start well after start-up and end well after each program's first
# tick, so that both hold exactly one tick, however late a busy machine starts them.
set -euo pipefail
. "$QUELLAR_ROOT/bench/lib/bench-lib.sh"

seconds=${QUELLAR_BENCH_IDLE_SECONDS:-60}
settle=15
tick=$(getconf CLK_TCK)

# Each program ends when its Wine process is killed; wine-run.sh then removes its prefix.
runners=() pids=()
stop_all() {
    local runner pid
    for runner in "${runners[@]}"; do
        for pid in $(descendants "$runner"); do
            case $(cat /proc/"$pid"/comm 2>/dev/null) in
                Quellar.exe|bare-idle.exe) kill -9 "$pid" 2>/dev/null || true ;;
            esac
        done
    done
    wait
}
trap stop_all EXIT

# Their standard error goes to a log, since the shell reports the kill at the end there.
for exe in "$QUELLAR_BENCH_BUILD/bin/Quellar.exe" "$QUELLAR_BENCH_BUILD/bench/bin/bare-idle.exe"; do
    wine_run "$(windows_path "$exe")" 2>"$QUELLAR_BENCH_BUILD/idle-$(basename "$exe" .exe).log" &
    runners+=($!)
done
pids+=("$(wine_process_of "${runners[0]}" Quellar.exe)")
pids+=("$(wine_process_of "${runners[1]}" bare-idle.exe)")

# CPU milliseconds and voluntary switches of one process so far.
sample() {
    local pid=$1 cpu switches
    cpu=$(awk -v tick="$tick" '{ printf "%d", ($14 + $15) * 1000 / tick }' /proc/"$pid"/stat)
    switches=$(cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s }')
    echo "$cpu $switches"
}

sleep "$settle" # past start-up
read -r q_cpu0 q_sw0 < <(sample "${pids[0]}")
read -r b_cpu0 b_sw0 < <(sample "${pids[1]}")
sleep "$seconds"
read -r q_cpu1 q_sw1 < <(sample "${pids[0]}")
read -r b_cpu1 b_sw1 < <(sample "${pids[1]}")

q_cpu=$((q_cpu1 - q_cpu0)) b_cpu=$((b_cpu1 - b_cpu0))
q_sw=$((q_sw1 - q_sw0)) b_sw=$((b_sw1 - b_sw0))
# The kernel counts CPU time in clock ticks, so equal means within one tick; a wake-up costs
# a handful of switches (the server round trips of one timer message), so equal means within
# one timer message's worth of them.
slack_cpu=$((1000 / tick)) slack_sw=10
met=no
[ "$q_cpu" -le $((b_cpu + slack_cpu)) ] && met=yes
row "idle CPU time over ${seconds} s, window hidden" "$q_cpu ms" "$b_cpu ms" "the floor's (within ${slack_cpu} ms)" "$met"
met=no
[ "$q_sw" -le $((b_sw + slack_sw)) ] && met=yes
row "idle voluntary context switches over ${seconds} s" "$q_sw" "$b_sw" "the floor's (within ${slack_sw})" "$met"
