#!/usr/bin/env bash
# The price list's opening over a PostgreSQL server against Qt's own QSqlTableModel in a
# QTableView over the same table, in the same run, for tables "1" of the seed's 39 rows and of
# 1,000, 100,000 and 1,000,000 rows on a private server (tests/postgres/pg-server.sh, reached
# through its socket): the time until the rows are in the grid, the screen thread's share of
# it, and the resident memory each adds (medians of the paired runs). Both include connecting.
# Usage: bench/pricelist-postgres.sh [build folder] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_args 5 "$@"
bench_program bench_pricelist_open
server="$here/../tests/postgres/pg-server.sh"
work=$(mktemp -d)
chmod 755 "$work"
trap 'sh "$server" stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

sh "$server" start "$work/server"
host=$(readlink "$work/server")
pg() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$host" -U kiosk "$@"; }

# The fixtures: the seed's table with generated services up to the row count, one database each.
sizes="39 1000 100000 1000000"
for n in $sizes; do
    pg -d postgres -c "CREATE DATABASE rows_$n"
    pg -d "rows_$n" -f "$here/../assets/seed-postgres.sql" >/dev/null
    pg -d "rows_$n" -c "INSERT INTO \"1\" (\"Услуга\", \"Название\", \"Вид\", \"Время(мин)\", \"Цена(тг)\")
        SELECT 'Косметология', 'Услуга салона номер ' || i, 'Очистка лица', 5 + i % 120, 500 + (i * 37) % 7000
        FROM generate_series(40, $n) AS i WHERE i <= $n"
    pg -d "rows_$n" -c 'VACUUM ANALYZE "1"'
    mkdir -p "$work/$n"
    printf '[database]\nengine = postgresql\nconnection = "host=%s user=kiosk dbname=rows_%s"\n' "$host" "$n" \
        >"$work/$n/kiosk.ini"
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
        out=$(cd "$work/$n" && "$program" --plain "$host" "rows_$n" 2>/dev/null)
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
