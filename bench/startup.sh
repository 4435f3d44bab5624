#!/usr/bin/env bash
# Start-up to the moment the main menu takes input, less the opening animation's own time
# (what start-up costs beyond the two seconds the animation plays), and the peak resident
# memory, against the floor program (a bare window of the main menu's size that opens and
# plays the same music), in paired runs of the same run; then the gaps between the
# animation's frames while the other screens are built during it.
# Usage: bench/startup.sh [build folder] [runs]   (offscreen with QT_QPA_PLATFORM=offscreen,
# else in a private X server)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_args 21 "$@"
in_x_server "$here/startup.sh"
kiosk_work

measure() { # program [watch] -> "milliseconds kilobytes"; frame gaps appended to $work/gaps,
    # and with "watch" the gaps seen from outside (bench_framewatch) to $work/seen
    local start out watcher=
    if [ "${2:-}" = watch ]; then
        "$build/bench/bench_framewatch" "ЛАВЕНТИРА" 60 >"$work/seen.run" 2>/dev/null &
        watcher=$!
        sleep 0.2 # the watcher listens for new windows before the program makes its own
    fi
    start=$(date +%s%N)
    out=$(cd "$work" && "$1" 2>/dev/null)
    if [ -n "$watcher" ]; then
        wait "$watcher" || true
        awk '/^seen_gap_ms/{print $2}' "$work/seen.run" >>"$work/seen"
        awk '/^seen_gap_ms/{if (NR == 2) print $2}' "$work/seen.run" >>"$work/second"
    fi
    local ready rss animation
    ready=$(awk '/^ready_ns/{print $2}' <<<"$out")
    rss=$(awk '/^peak_rss_kb/{print $2}' <<<"$out")
    animation=$(awk '/^animation_ns/{print $2}' <<<"$out")
    awk '/^frame_gap_ms/{print $2}' <<<"$out" >>"$work/gaps"
    echo "$(( (ready - start - ${animation:-0}) / 100000 )) $rss" | awk '{printf "%.1f %d\n", $1 / 10, $2}'
}

: >"$work/kiosk" ; : >"$work/floor" ; : >"$work/gaps" ; : >"$work/seen" ; : >"$work/second"
for _ in $(seq "$runs"); do
    measure "$build/bench/bench_startup_floor" >>"$work/floor"
    measure "$build/bench/bench_startup_kiosk" watch >>"$work/kiosk"
done
ft=$(cut -d' ' -f1 "$work/floor" | median); fm=$(cut -d' ' -f2 "$work/floor" | median)
kt=$(cut -d' ' -f1 "$work/kiosk" | median); km=$(cut -d' ' -f2 "$work/kiosk" | median)
platform=${QT_QPA_PLATFORM:-xcb}
echo "[$platform] start-up beyond the animation (median of $runs): kiosk ${kt} ms, floor ${ft} ms, ratio $(awk -v a="$kt" -v b="$ft" 'BEGIN{printf "%.2f", a/b}') (target 1.35)"
echo "[$platform] peak resident memory: kiosk ${km} KiB, floor ${fm} KiB, ratio $(awk -v a="$km" -v b="$fm" 'BEGIN{printf "%.2f", a/b}') (target 1.35)"
echo "[$platform] animation frame gaps ($(wc -l <"$work/gaps") gaps): median $(median <"$work/gaps") ms, worst $(sort -n "$work/gaps" | tail -1) ms (target: none over 33)"
over=$(awk '$1 > 25' "$work/seen" | wc -l)
echo "[$platform] frames as the X server showed them ($(wc -l <"$work/seen") gaps): median $(median <"$work/seen") ms, worst $(sort -n "$work/seen" | tail -1) ms, $over over 25 ms; second frame: median $(median <"$work/second") ms, worst $(sort -n "$work/second" | tail -1) ms (target: none over 25)"
