#!/usr/bin/env bash
# Changing screens: from the click to the complete paint of the screen or tab page it shows,
# for all twelve screens and twelve tab pages, at the first showing and at later ones;
# median and worst over the runs, and the pictures ever painted before they were decoded
# (a blank that fills in; there should be none).
# Usage: bench/switch.sh [build folder] [runs]   (offscreen with QT_QPA_PLATFORM=offscreen,
# else in a private X server)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_args 11 "$@"
in_x_server "$here/switch.sh"
kiosk_work
for _ in $(seq "$runs"); do
    (cd "$work" && "$build/bench/bench_switch" 2>/dev/null) | awk '/^switch /' >>"$work/all"
done
platform=${QT_QPA_PLATFORM:-xcb}
echo "[$platform] click to complete paint, ms (median / worst of $runs runs; target: first showings within 16)"
printf '%-12s %18s %18s\n' "" "first showing" "later showings"
# one line per screen or page and showing: median and worst
awk '{ print $3, $2, $4 }' "$work/all" | sort -k1,1 -k2,2 -k3,3n |
    awk '{ k = $1 " " $2; n[k]++; v[k, n[k]] = $3 }
         END { for (k in n) printf "%s %.2f %.2f\n", k, v[k, int((n[k] + 1) / 2)], v[k, n[k]] }' |
    sort -k1,1 -k2,2 >"$work/summary"
awk '{ what[$1] = 1; cell[$1, $2] = sprintf("%8.2f / %7.2f", $3, $4) }
     END { for (w in what) printf "%-12s %18s %18s\n", w, (w SUBSEP "first") in cell ? cell[w, "first"] : "-",
                                   cell[w, "later"] }' "$work/summary" | sort -V
awk '{ blank += $5 } END { printf "pictures painted before they were decoded: %d\n", blank }' "$work/all"
awk '$2 == "first" { print $4 }' "$work/all" | sort -n | awk '{a[NR]=$1} END{printf "all first showings: median %.2f ms, worst %.2f ms\n", a[int((NR+1)/2)], a[NR]}'
awk '$2 == "later" { print $4 }' "$work/all" | sort -n | awk '{a[NR]=$1} END{printf "all later showings: median %.2f ms, worst %.2f ms\n", a[int((NR+1)/2)], a[NR]}'
