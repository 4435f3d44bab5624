#!/usr/bin/env bash
# Start-up to the moment the main menu takes input (less the fixed opening animation) and
# the peak resident memory, against the floor program, measured in the same run.
# Usage: bench/startup.sh [build folder] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-7}
if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
    exec "$here/../tests/xvfb-test.sh" env QT_QPA_PLATFORM=xcb "$here/startup.sh" "$build" "$runs"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../assets/deploy/1.mp3" "$here/../assets/deploy/1.gif" "$build/seed/tavum.mdb" "$work/"

measure() { # program -> "milliseconds kilobytes"
    local start out
    start=$(date +%s%N)
    out=$(cd "$work" && "$1" 2>/dev/null)
    local ready rss
    ready=$(awk '/^ready_ns/{print $2}' <<<"$out")
    rss=$(awk '/^peak_rss_kb/{print $2}' <<<"$out")
    echo "$(( (ready - start) / 1000000 )) $rss"
}
median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }

: >"$work/kiosk" ; : >"$work/floor"
for _ in $(seq "$runs"); do
    measure "$build/bench/bench_startup_floor" >>"$work/floor"
    measure "$build/bench/bench_startup_kiosk" >>"$work/kiosk"
done
ft=$(cut -d' ' -f1 "$work/floor" | median); fm=$(cut -d' ' -f2 "$work/floor" | median)
kt=$(cut -d' ' -f1 "$work/kiosk" | median); km=$(cut -d' ' -f2 "$work/kiosk" | median)
echo "start-up (median of $runs, animation excluded): kiosk ${kt} ms, floor ${ft} ms, ratio $(awk -v a="$kt" -v b="$ft" 'BEGIN{printf "%.2f", a/b}')"
echo "peak resident memory: kiosk ${km} KiB, floor ${fm} KiB, ratio $(awk -v a="$km" -v b="$fm" 'BEGIN{printf "%.2f", a/b}')"
