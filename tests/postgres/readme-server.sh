#!/bin/sh
# Follows the README's "Several kiosks" section on a fresh PostgreSQL 15 server of its own:
# every shell command of the section's code blocks runs as it stands there, in order, with
# only the salon's own values put in (its network and server address become the loopback,
# port 5432 a free port, PASSWORD the password typed into createuser, the package's script
# a copy of the source tree's) and the machine's tools in the test's place: "sudo" runs a command
# as the named user against the test's server, "systemctl restart postgresql" restarts it,
# and "laventira-copy-to-server" is the build's copy command. Between the steps the test
# checks what each step is there for, as the salon would see it. A change of the README that
# breaks a step fails here.
#
#   readme-server.sh SOURCE_DIR COPY_TOOL SEED_DB
set -eu

[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR COPY_TOOL SEED_DB" >&2; exit 2; }
source_dir=$(readlink -f "$1")
copy_tool=$(readlink -f "$2")
seed_db=$(readlink -f "$3")
bin=/usr/lib/postgresql/15/bin
password=lavender-42

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/log" ] && { echo "--- server log:" >&2; tail -n 20 "$work/log" >&2; }
    exit 1
}
pass() { echo "PASS: $*"; }

# Runs a command as the server's user ("postgres" when started by root, which PostgreSQL
# refuses to run as; otherwise the user who runs the test).
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kiosk-readme.XXXXXX")
chmod 755 "$work"
cleanup() {
    [ -f "$work/data/postmaster.pid" ] && as_owner "$bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# ---- the code blocks of the section -------------------------------------------------------
mkdir "$work/blocks"
awk -v dir="$work/blocks" '
    /^## / { section = ($0 ~ /^## Several kiosks/) }
    section && /^ *```sh *$/ { n++; file = dir "/" n ".sh"; inside = 1; next }
    section && /^ *```ini *$/ { file = dir "/kiosk.ini"; inside = 1; next }
    inside && /^ *``` *$/ { inside = 0; close(file); next }
    inside { sub(/^   /, ""); print > file }
' "$source_dir/README.md"
blocks=$(ls "$work/blocks" | grep -c '\.sh$' || true)
[ "$blocks" -eq 8 ] || fail "the section has $blocks shell blocks; the test follows 8 (server, network, kiosk, empty and grant, copy, revoke, backup, restore)"
[ -f "$work/blocks/kiosk.ini" ] || fail "the section has no kiosk.ini block"

# ---- a fresh server, as Debian's answers: on its own PC only -------------------------------
mkdir -p "$work/home" "$work/bin" "$work/share/laventira"
# The package's script where the server's administrator can read it (the source tree may lie
# in a home folder that only its owner enters).
cp "$source_dir/assets/seed-postgres.sql" "$work/share/laventira/"
chmod -R a+rX "$work/share"
[ "$(id -u)" -ne 0 ] || chown postgres: "$work"
as_owner "$bin/initdb" -D "$work/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 -E UTF8 \
    --locale=C.UTF-8 >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; fail "initdb"; }
# No connection over the network until the README lets one in.
sed -i '/^host/d' "$work/data/pg_hba.conf"
cat >>"$work/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$work'
fsync = off
include = 'port.conf'
CONF
# A port that nothing else holds, once the README opens the network: tried until the
# server starts on one (a server of another test run may hold the first).
port=$((20000 + $$ % 20000))
tries=0
until
    echo "port = $port" >"$work/data/port.conf"
    as_owner "$bin/pg_ctl" -D "$work/data" -o "-c listen_addresses=127.0.0.1" -l "$work/log" -w start >/dev/null 2>&1
do
    tries=$((tries + 1))
    [ "$tries" -lt 20 ] || fail "the server did not start"
    port=$((port + 1))
done
# Started on the loopback only to hold the port; as Debian's, it answers on its own PC only
# until step 2.
as_owner "$bin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null || fail "the server did not stop"
as_owner "$bin/pg_ctl" -D "$work/data" -l "$work/log" -w start >/dev/null || fail "the server did not start again"

# ---- the machine's tools, in the test's place ---------------------------------------------
cat >"$work/bin/sudo" <<'SH'
#!/bin/sh
# sudo [-u USER] COMMAND...: as root here; a command as "postgres" reaches the test's server
# through its socket, as the administrator's own commands reach Debian's.
if [ "$1" = "-u" ]; then
    user=$2
    shift 2
    if [ "$(id -u)" -eq 0 ]; then
        exec runuser -u "$user" -- env PATH="$PATH" PGHOST="$KIOSK_README_SERVER" PGPORT="$KIOSK_README_PORT" "$@"
    fi
    exec env PGUSER="$user" PGHOST="$KIOSK_README_SERVER" PGPORT="$KIOSK_README_PORT" "$@"
fi
exec "$@"
SH
cat >"$work/bin/systemctl" <<'SH'
#!/bin/sh
[ "$*" = "restart postgresql" ] || { echo "systemctl: the test knows only: restart postgresql" >&2; exit 1; }
if [ "$(id -u)" -eq 0 ]; then
    exec runuser -u postgres -- /usr/lib/postgresql/15/bin/pg_ctl -D "$KIOSK_README_SERVER/data" -l "$KIOSK_README_SERVER/log" -m fast -w restart >/dev/null
fi
exec /usr/lib/postgresql/15/bin/pg_ctl -D "$KIOSK_README_SERVER/data" -l "$KIOSK_README_SERVER/log" -m fast -w restart >/dev/null
SH
chmod 755 "$work/bin/sudo" "$work/bin/systemctl"
ln -s "$copy_tool" "$work/bin/laventira-copy-to-server"

# Each block runs in a shell of its own that stops at the first failing command, in the
# home folder, without a terminal (createuser then reads the password from its input).
run_block() {
    number=$1
    shift
    sed -e 's#192\.168\.1\.0/24#127.0.0.1/32#g' -e 's#192\.168\.1\.10#127.0.0.1#g' -e "s#5432#$port#g" \
        -e "s#'PASSWORD'#'$password'#g" \
        -e "s#/usr/share/laventira/seed-postgres\.sql#$work/share/laventira/seed-postgres.sql#g" \
        "$work/blocks/$number.sh" >"$work/blocks/$number.run"
    (cd "$work/home" && env -u PGHOST -u PGPORT -u PGUSER -u PGDATABASE -u PGSERVICE -u PGPASSFILE -u PGPASSWORD \
        HOME="$work/home" PATH="$work/bin:$PATH" KIOSK_README_SERVER="$work" KIOSK_README_PORT="$port" \
        setsid sh -eu "$work/blocks/$number.run" "$@") || fail "step block $number of the README failed: $(cat "$work/blocks/$number.sh")"
}
# The administrator on the server, through its socket.
admin() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$work" -p "$port" -U postgres -d salon "$@"; }
# A kiosk over the network as step 3 describes the server to it (~/.pg_service.conf, ~/.pgpass).
kiosk() {
    env -u PGHOST -u PGPORT -u PGUSER -u PGPASSWORD HOME="$work/home" \
        psql -X -q -At -v ON_ERROR_STOP=1 -d service=salon "$@"
}
# The price list's rows, one a line, from the server and from the kiosk's file.
columns='"Код", "Услуга", "Название", "Вид", "Время(мин)", "Цена(тг)"'
server_rows() { admin -c "SELECT $columns FROM \"1\" ORDER BY 1"; }
file_rows() { sqlite3 -batch "$1" "SELECT $columns FROM \"1\" ORDER BY 1;"; }

# ---- 1. the server: role, database, table, rights -----------------------------------------
printf '%s\n%s\n' "$password" "$password" >"$work/password"
run_block 1 <"$work/password"
[ "$(admin -c "SELECT count(*) FROM \"1\"")" = 39 ] || fail "step 1: table \"1\" does not hold the 39 seed services"
[ "$(admin -c "SELECT tableowner FROM pg_tables WHERE tablename = '1'")" = postgres ] ||
    fail "step 1: the table does not belong to the administrator"
[ "$(admin -c "SELECT rolpassword LIKE 'SCRAM-SHA-256\$%' AND NOT rolsuper AND rolcanlogin FROM pg_authid WHERE rolname = 'kiosk'")" = t ] ||
    fail "step 1: the role kiosk is not an ordinary role with a password"
for right in SELECT INSERT UPDATE DELETE; do
    [ "$(admin -c "SELECT has_table_privilege('kiosk', '\"1\"', '$right')")" = t ] || fail "step 1: kiosk lacks $right"
done
[ "$(admin -c "SELECT has_table_privilege('kiosk', '\"1\"', 'TRUNCATE') OR has_database_privilege('kiosk', 'salon', 'CREATE')")" = f ] ||
    fail "step 1: the kiosks' role may do more than change rows"
pass "step 1: role, database, table and the kiosks' rights"

# Not reachable from another PC yet.
if PGPASSWORD=$password psql -X -At -h 127.0.0.1 -p "$port" -U kiosk -d salon -c 'SELECT 1' >/dev/null 2>&1; then
    fail "the fresh server answered on the network before step 2"
fi

# ---- 2. letting the kiosks reach it -------------------------------------------------------
run_block 2
[ "$(PGPASSWORD=$password psql -X -At -h 127.0.0.1 -p "$port" -U kiosk -d salon -c 'SELECT count(*) FROM "1"')" = 39 ] ||
    fail "step 2: the kiosks' role does not reach the table over the network with its password"
PGPASSWORD=not-it psql -X -At -h 127.0.0.1 -p "$port" -U kiosk -d salon -c 'SELECT 1' >/dev/null 2>&1 &&
    fail "step 2: a wrong password is let in"
PGPASSWORD=$password psql -X -At -h 127.0.0.1 -p "$port" -U kiosk -d postgres -c 'SELECT 1' >/dev/null 2>&1 &&
    fail "step 2: the kiosks' role is let into another database"
psql -X -At -h 127.0.0.1 -p "$port" -U postgres -d salon -c 'SELECT 1' </dev/null >/dev/null 2>&1 &&
    fail "step 2: the administrator is let in over the network"
[ "$(admin -c "SELECT setting FROM pg_settings WHERE name = 'password_encryption'")" = scram-sha-256 ] ||
    fail "step 2: passwords are not kept as SCRAM"
pass "step 2: the server listens, and lets only the kiosks' role in with its password"

# ---- 3. a kiosk ---------------------------------------------------------------------------
folder=$work/home/.local/share/laventira
mkdir -p "$folder"
cp "$work/blocks/kiosk.ini" "$folder/kiosk.ini"
run_block 3
[ "$(stat -c %a "$work/home/.pgpass")" = 600 ] || fail "step 3: ~/.pgpass is not of mode 600"
[ "$(kiosk -c "SELECT count(*) FROM \"1\" WHERE inet_client_addr() IS NOT NULL")" = 39 ] ||
    fail "step 3: the kiosk's libpq does not reach the table over the network"
grep -q "$password" "$folder/kiosk.ini" && fail "step 3: the password is in kiosk.ini"
# The kiosk's own writes: the role's rights suffice for a new row numbered by the server.
new=$(kiosk -c "INSERT INTO \"1\" (\"Название\", \"Цена(тг)\") VALUES ('Проба', 1) RETURNING \"Код\"")
[ "$new" = 40 ] || fail "step 3: a new row from the kiosk got \"Код\" '$new', not 40"
kiosk -c "DELETE FROM \"1\" WHERE \"Код\" = 40" >/dev/null || fail "step 3: the kiosk cannot delete a row"
pass "step 3: the kiosk reaches the server with the settings file, the service and the password file"

# ---- 4. the salon's own list copied onto the server ----------------------------------------
# The salon's file: the seed with a price changed, a row gone and one added far on.
cp "$seed_db" "$folder/tavum.mdb"
sqlite3 -batch "$folder/tavum.mdb" "UPDATE \"1\" SET \"Цена(тг)\" = 1111 WHERE \"Код\" = 3; DELETE FROM \"1\" WHERE \"Код\" = 5;
    INSERT INTO \"1\" VALUES (77, 'Массаж', 'Горячие камни', 'Лечебный', 50, 3000);"
# With only the rights of step 1 the copy names the one it lacks, and copies nothing.
message=$(cd "$folder" && env HOME="$work/home" PATH="$work/bin:$PATH" laventira-copy-to-server 2>&1) &&
    fail "step 4: the copy worked without the numbering's right"
case $message in
"laventira-copy-to-server: the role \"kiosk\" may not set where the server numbers new rows"*"GRANT UPDATE ON SEQUENCE public.\"1_Код_seq\" TO \"kiosk\"") ;;
*) fail "step 4: without the right, the copy said: $message" ;;
esac
[ "$(admin -c 'SELECT count(*) FROM "1"')" = 39 ] || fail "step 4: a refused copy changed the table"
run_block 4
[ "$(admin -c 'SELECT count(*) FROM "1"')" = 0 ] || fail "step 4: the table was not emptied"
[ "$(admin -c "SELECT has_sequence_privilege('kiosk', '\"1_Код_seq\"', 'UPDATE')")" = t ] ||
    fail "step 4: the grant for the copy is not there"
run_block 5 >"$work/copy.out"
grep -q '^Copied 39 rows of tavum.mdb into table "1" on the server\.$' "$work/copy.out" ||
    fail "step 4: the copy said: $(cat "$work/copy.out")"
[ "$(server_rows)" = "$(file_rows "$folder/tavum.mdb")" ] || fail "step 4: the server's rows are not the file's"
run_block 6
[ "$(admin -c "SELECT has_sequence_privilege('kiosk', '\"1_Код_seq\"', 'UPDATE')")" = f ] ||
    fail "step 4: the right given for the copy was not taken back"
new=$(kiosk -c "INSERT INTO \"1\" (\"Название\", \"Цена(тг)\") VALUES ('После копии', 5) RETURNING \"Код\"")
[ "$new" = 78 ] || fail "step 4: the first new row after the copy got \"Код\" '$new', not 78"
pass "step 4: the salon's file copied, the copy's right given and taken back, new rows numbered past it"

# ---- 5. backup and restore ----------------------------------------------------------------
before=$(server_rows)
run_block 7
[ -s "$work/home/price-list.dump" ] || fail "step 5: no backup file"
# The table lost, and the kiosks' rights with it.
admin -c 'DROP TABLE "1"'
run_block 8
[ "$(server_rows)" = "$before" ] || fail "step 5: the restored rows are not the ones backed up"
[ "$(admin -c "SELECT tableowner FROM pg_tables WHERE tablename = '1'")" = postgres ] ||
    fail "step 5: the restored table does not belong to the administrator"
new=$(kiosk -c "INSERT INTO \"1\" (\"Название\", \"Цена(тг)\") VALUES ('После восстановления', 6) RETURNING \"Код\"")
[ "$new" = 79 ] || fail "step 5: the first new row after the restore got \"Код\" '$new', not 79"
[ "$(kiosk -c "UPDATE \"1\" SET \"Цена(тг)\" = 7 WHERE \"Код\" = 79 RETURNING \"Цена(тг)\"")" = 7 ] ||
    fail "step 5: the kiosk cannot change a row of the restored table"
[ "$(admin -c "SELECT has_sequence_privilege('kiosk', '\"1_Код_seq\"', 'UPDATE')")" = f ] ||
    fail "step 5: the restore gave the kiosks' role the copy's right"
# Restored once more over a table that is there: replaced, not doubled.
run_block 8
[ "$(server_rows)" = "$before" ] || fail "step 5: a restore over the table did not put back the backed-up rows"
pass "step 5: the backup restores the table's rows, numbering and the kiosks' rights"
