#!/usr/bin/env bash
# The opening animation's frames as the X server showed them (bench_framewatch, watching the
# window's shape from outside), with a price list of the seed's 39 rows and of 100,000 and
# 1,000,000 rows, from the file and from a PostgreSQL server (tests/postgres/pg-server.sh,
# private to the run): per table, the median and worst gap, how many are over 25 ms, and the
# second frame's gap (median and worst of the runs).
# Usage: bench/startup-tables.sh [build folder] [runs]   (in a private X server)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
bench_args 5 "$@"
in_x_server "$here/startup-tables.sh"
bench_program bench_startup_kiosk
server="$here/../tests/postgres/pg-server.sh"
work=$(mktemp -d)
chmod 755 "$work"
trap 'sh "$server" stop "$work/server" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
sizes=${SIZES:-39 100000 1000000}

sh "$server" start "$work/server" >/dev/null
host=$(readlink "$work/server")
pg() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$host" -U kiosk "$@"; }
for n in $sizes; do
    for source in file server; do
        mkdir -p "$work/$source-$n"
        cp "$here/../assets/deploy/1.mp3" "$here/../assets/deploy/1.gif" "$build/seed/tavum.mdb" "$work/$source-$n/"
    done
    sqlite3 "$work/file-$n/tavum.mdb" <<SQL
WITH RECURSIVE c(i) AS (SELECT 40 UNION ALL SELECT i + 1 FROM c WHERE i < $n)
INSERT INTO "1" ("Услуга", "Название", "Вид", "Время(мин)", "Цена(тг)")
SELECT 'Косметология', 'Услуга салона номер ' || i, 'Очистка лица', 5 + i % 120, 500 + (i * 37) % 7000 FROM c WHERE i <= $n;
SQL
    pg -d postgres -c "CREATE DATABASE rows_$n"
    pg -d "rows_$n" -f "$here/../assets/seed-postgres.sql" >/dev/null
    pg -d "rows_$n" -c "INSERT INTO \"1\" (\"Услуга\", \"Название\", \"Вид\", \"Время(мин)\", \"Цена(тг)\")
        SELECT 'Косметология', 'Услуга салона номер ' || i, 'Очистка лица', 5 + i % 120, 500 + (i * 37) % 7000
        FROM generate_series(40, $n) AS i WHERE i <= $n"
    pg -d "rows_$n" -c 'VACUUM ANALYZE "1"'
    printf '[database]\nengine = postgresql\nconnection = "host=%s user=kiosk dbname=rows_%s"\n' "$host" "$n" \
        >"$work/server-$n/kiosk.ini"
done

printf '%-16s %8s %8s %8s %14s %14s\n' table "median" worst "> 25 ms" "2nd median" "2nd worst"
for n in $sizes; do
    for source in file server; do
        dir="$work/$source-$n"
        : >"$work/seen" ; : >"$work/second"
        for _ in $(seq "$runs"); do
            "$build/bench/bench_framewatch" "ЛАВЕНТИРА" 60 >"$work/seen.run" 2>/dev/null &
            watcher=$!
            sleep 0.2 # the watcher listens for new windows before the program makes its own
            (cd "$dir" && "$program" >/dev/null 2>&1) || true
            wait "$watcher" || true
            awk '/^seen_gap_ms/{print $2}' "$work/seen.run" >>"$work/seen"
            awk '/^seen_gap_ms/{if (NR == 2) print $2}' "$work/seen.run" >>"$work/second"
        done
        printf '%-16s %8s %8s %8s %14s %14s\n' "$source $n" "$(median <"$work/seen")" "$(sort -n "$work/seen" | tail -1)" \
            "$(awk '$1 > 25' "$work/seen" | wc -l)/$(wc -l <"$work/seen")" "$(median <"$work/second")" \
            "$(sort -n "$work/second" | tail -1)"
    done
done
echo "(gaps in ms between the animation's frames as the X server showed them, over $runs runs each; target: none over 25)"
