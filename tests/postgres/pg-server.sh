#!/bin/sh
# A private PostgreSQL 15 cluster for the tests, reachable only through the Unix socket in
# its folder (no TCP listener): clients use host=FOLDER user=kiosk, a superuser that needs
# no password (trust: a throw-away cluster only). The cluster lives in a fresh folder of its
# own under the system's temporary folder; LINK, a symbolic link, names it for the tests.
# PostgreSQL refuses to run as root: started by root, the server runs as the "postgres"
# system user that Debian's package creates; otherwise as the user who starts it.
#
#   pg-server.sh start LINK    a new cluster (one that LINK named before is removed)
#   pg-server.sh stop LINK     stops it and removes its folder and LINK
#   pg-server.sh pause LINK    stops the server, keeping the cluster
#   pg-server.sh resume LINK   starts the kept cluster again (if it is not running)
set -eu

bin=/usr/lib/postgresql/15/bin

usage() {
    echo "usage: $0 start|stop|pause|resume LINK" >&2
    exit 2
}

# Runs a command as the server's user.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

server_stop() {
    [ -f "$1/data/postmaster.pid" ] || return 0
    as_owner "$bin/pg_ctl" -D "$1/data" -m fast -w -t 60 stop >/dev/null 2>&1 ||
        as_owner "$bin/pg_ctl" -D "$1/data" -m immediate -w -t 60 stop >/dev/null 2>&1 || true
}

server_start() {
    if ! as_owner "$bin/pg_ctl" -D "$1/data" -l "$1/log" -w -t 60 start >/dev/null; then
        echo "the PostgreSQL server did not start:" >&2
        cat "$1/log" >&2 || true
        exit 1
    fi
}

[ $# -eq 2 ] || usage
command=$1
link=$2
dir=
[ -L "$link" ] && dir=$(readlink "$link")

case $command in
stop)
    if [ -n "$dir" ]; then
        server_stop "$dir"
        rm -rf "$dir"
    fi
    rm -f "$link"
    exit 0
    ;;
pause)
    [ -n "$dir" ] || { echo "no cluster at $link" >&2; exit 1; }
    server_stop "$dir"
    exit 0
    ;;
resume)
    [ -n "$dir" ] || { echo "no cluster at $link" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1 || server_start "$dir"
    exit 0
    ;;
start) ;;
*) usage ;;
esac

if [ -n "$dir" ]; then
    server_stop "$dir"
    rm -rf "$dir"
fi
rm -f "$link"

# A short path: the socket's full name must stay within the system's limit.
dir=$(mktemp -d "${TMPDIR:-/tmp}/kiosk-pg.XXXXXX")
chmod 755 "$dir"
[ "$(id -u)" -ne 0 ] || chown postgres: "$dir"
ln -s "$dir" "$link"

if ! as_owner "$bin/initdb" -D "$dir/data" -A trust -U kiosk -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    echo "initdb failed:" >&2
    cat "$dir/initdb.log" >&2
    exit 1
fi
cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$dir'
unix_socket_permissions = 0777
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
server_start "$dir"
