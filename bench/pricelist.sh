#!/usr/bin/env bash
# The price list's start-up read against the sqlite3 tool reading the same rows, in the
# same run, for tables "1" of 1,000, 10,000 and 100,000 rows: time on the clock and on the
# processor (medians of the runs), the ratio, the resident memory the screen's copy takes
# per row, and what the file's check before the read (PRAGMA quick_check) costs of it.
# Usage: bench/pricelist.sh [build folder] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_args 7 "$@"
bench_program bench_pricelist_open
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# The fixtures: the seed's table with generated services up to the row count.
for n in 1000 10000 100000; do
    mkdir -p "$work/$n"
    sqlite3 "$work/$n/tavum.mdb" <"$here/../assets/seed.sql" >/dev/null
    sqlite3 "$work/$n/tavum.mdb" <<SQL
WITH RECURSIVE c(i) AS (SELECT 40 UNION ALL SELECT i + 1 FROM c WHERE i < $n)
INSERT INTO "1" ("Услуга", "Название", "Вид", "Время(мин)", "Цена(тг)")
SELECT 'Косметология', 'Услуга салона номер ' || i, 'Очистка лица', 5 + i % 120, 500 + (i * 37) % 7000 FROM c;
SQL
done


printf '%8s %12s %12s %12s %7s %12s %10s %10s %7s\n' rows "screen ms" "screen cpu" "sqlite3 ms" ratio "RSS KiB" bytes/row "check ms" "check%"
for n in 1000 10000 100000; do
    : >"$work/screen" ; : >"$work/tool" ; : >"$work/rss" ; : >"$work/cpu" ; : >"$work/check"
    for _ in $(seq "$runs"); do
        out=$(cd "$work/$n" && "$program" 2>/dev/null)
        awk '/^open_ms/{print $2}' <<<"$out" >>"$work/screen"
        awk '/^cpu_ms/{print $2}' <<<"$out" >>"$work/cpu"
        awk '/^check_ms/{print $2}' <<<"$out" >>"$work/check"
        awk '/^rss_kb/{print $2}' <<<"$out" >>"$work/rss"
        rows=$(awk '/^rows/{print $2}' <<<"$out")
        [ "$rows" = "$n" ] || { echo "read $rows rows of $n" >&2; exit 1; }
        start=$(now_ns)
        sqlite3 "$work/$n/tavum.mdb" 'select * from "1"' >/dev/null
        echo "scale=2; ($(now_ns) - $start) / 1000000" | bc >>"$work/tool"
    done
    s=$(median <"$work/screen"); t=$(median <"$work/tool"); r=$(median <"$work/rss")
    c=$(median <"$work/cpu"); q=$(median <"$work/check")
    printf '%8d %12.2f %12.2f %12.2f %7.2f %12d %10.0f %10.2f %7.1f\n' "$n" "$s" "$c" "$t" "$(echo "scale=3; $s / $t" | bc)" "$r" \
        "$(echo "scale=1; $r * 1024 / $n" | bc)" "$q" "$(echo "scale=2; 100 * $q / $s" | bc)"
done
echo "(sqlite3 tool times include starting the tool; screen times are the table's opening alone, the check included;"
echo " check: PRAGMA quick_check and the whole-pages test on a connection of its own, as a share of the opening)"
