#!/usr/bin/env bash
# The price list's opening against Qt's own QSqlTableModel in a QTableView over the same file,
# in the same run, for tables "1" of the seed's 39 rows and of 1,000, 100,000 and 1,000,000
# rows: the time until the rows are in the grid, the screen thread's share of it (the rest runs
# on the table's own thread), and the resident memory each adds (medians of the runs, each
# program started afresh and the two alternating).
# Usage: bench/pricelist.sh [build folder] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_args 5 "$@"
bench_program bench_pricelist_open
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
sizes="39 1000 100000 1000000"

# The fixtures: the seed's table with generated services up to the row count.
for n in $sizes; do
    mkdir -p "$work/$n"
    sqlite3 "$work/$n/tavum.mdb" <"$here/../assets/seed.sql" >/dev/null
    sqlite3 "$work/$n/tavum.mdb" <<SQL
WITH RECURSIVE c(i) AS (SELECT 40 UNION ALL SELECT i + 1 FROM c WHERE i < $n)
INSERT INTO "1" ("Услуга", "Название", "Вид", "Время(мин)", "Цена(тг)")
SELECT 'Косметология', 'Услуга салона номер ' || i, 'Очистка лица', 5 + i % 120, 500 + (i * 37) % 7000 FROM c WHERE i <= $n;
SQL
done

printf '%8s %11s %11s %11s %7s %11s %11s %7s\n' rows "screen ms" "thread ms" "Qt ms" ratio "screen KiB" "Qt KiB" ratio
for n in $sizes; do
    : >"$work/screen" ; : >"$work/block" ; : >"$work/rss" ; : >"$work/plain" ; : >"$work/plainrss"
    for _ in $(seq "$runs"); do
        out=$(cd "$work/$n" && "$program" 2>/dev/null)
        awk '/^open_ms/{print $2}' <<<"$out" >>"$work/screen"
        awk '/^block_ms/{print $2}' <<<"$out" >>"$work/block"
        awk '/^rss_kb/{print $2}' <<<"$out" >>"$work/rss"
        rows=$(awk '/^rows/{print $2}' <<<"$out")
        [ "$rows" = "$n" ] || { echo "read $rows rows of $n" >&2; exit 1; }
        out=$(cd "$work/$n" && "$program" --plain 2>/dev/null)
        awk '/^open_ms/{print $2}' <<<"$out" >>"$work/plain"
        awk '/^rss_kb/{print $2}' <<<"$out" >>"$work/plainrss"
    done
    s=$(median <"$work/screen"); b=$(median <"$work/block"); r=$(median <"$work/rss")
    p=$(median <"$work/plain"); q=$(median <"$work/plainrss")
    printf '%8d %11.2f %11.2f %11.2f %7.2f %11d %11d %7.2f\n' "$n" "$s" "$b" "$p" "$(echo "scale=3; $s / $p" | bc)" "$r" "$q" \
        "$(echo "scale=3; $r / ($q + 1)" | bc)"
done
echo "(screen: the price list screen's opening until its rows are in the grid; thread: the part of it on the"
echo " screen's thread; Qt: QSqlTableModel::select() and a QTableView shown; KiB: resident memory added)"
