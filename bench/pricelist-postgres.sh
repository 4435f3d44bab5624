#!/usr/bin/env bash
# The price list's start-up read over a PostgreSQL server against the psql tool reading the
# same rows, in the same run, for tables "1" of 1,000, 10,000 and 100,000 rows on a private
# server (tests/postgres/pg-server.sh, reached through its socket): time (median of the
# paired runs) and the ratio. Both times include connecting to the server.
# Usage: bench/pricelist-postgres.sh [build folder] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_args 11 "$@"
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
for n in 1000 10000 100000; do
    pg -d postgres -c "CREATE DATABASE rows_$n"
    pg -d "rows_$n" -f "$here/../assets/seed-postgres.sql" >/dev/null
    pg -d "rows_$n" -c "INSERT INTO \"1\" (\"Услуга\", \"Название\", \"Вид\", \"Время(мин)\", \"Цена(тг)\")
        SELECT 'Косметология', 'Услуга салона номер ' || i, 'Очистка лица', 5 + i % 120, 500 + (i * 37) % 7000
        FROM generate_series(40, $n) AS i"
    pg -d "rows_$n" -c 'VACUUM ANALYZE "1"'
    mkdir -p "$work/$n"
    printf '[database]\nengine = postgresql\nconnection = "host=%s user=kiosk dbname=rows_%s"\n' "$host" "$n" \
        >"$work/$n/kiosk.ini"
done


printf '%8s %12s %12s %7s\n' rows "screen ms" "psql ms" ratio
for n in 1000 10000 100000; do
    : >"$work/screen"
    : >"$work/tool"
    for _ in $(seq "$runs"); do
        out=$(cd "$work/$n" && "$program" 2>/dev/null)
        awk '/^open_ms/{print $2}' <<<"$out" >>"$work/screen"
        rows=$(awk '/^rows/{print $2}' <<<"$out")
        [ "$rows" = "$n" ] || { echo "read $rows rows of $n" >&2; exit 1; }
        start=$(now_ns)
        pg -d "rows_$n" -c 'SELECT * FROM "1"' >/dev/null
        echo "scale=2; ($(now_ns) - $start) / 1000000" | bc >>"$work/tool"
    done
    s=$(median <"$work/screen")
    t=$(median <"$work/tool")
    printf '%8d %12.2f %12.2f %7.2f\n' "$n" "$s" "$t" "$(echo "scale=3; $s / $t" | bc)"
done
echo "(psql times include starting the tool; screen times are the table's opening alone, connecting included)"
