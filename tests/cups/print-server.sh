#!/bin/sh
# A private CUPS scheduler for the printing tests, reachable only through the Unix socket
# FOLDER/cups.sock (clients use CUPS_SERVER=FOLDER/cups.sock). Its queues print through the
# capture backend into FOLDER/jobs; the first queue named is the server's default. A queue
# given as NAME=FILE.ppd has that printer description (its papers, its default paper) and
# hands the job on as it came; a queue given as NAME alone has none.
#
#   print-server.sh start FOLDER [QUEUE...]   (no queue: a server without printers)
#   print-server.sh stop FOLDER
set -eu

usage() {
    echo "usage: $0 start FOLDER [QUEUE...] | stop FOLDER" >&2
    exit 2
}

stop_server() {
    dir=$1
    [ -f "$dir/cupsd.pid" ] || return 0
    pid=$(cat "$dir/cupsd.pid")
    if kill "$pid" 2>/dev/null; then
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/cupsd.pid"
}

[ $# -ge 2 ] || usage
command=$1
dir=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

case $command in
stop)
    stop_server "$dir"
    exit 0
    ;;
start) ;;
*) usage ;;
esac

stop_server "$dir"
rm -rf "$dir"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
socket="$dir/cups.sock"
mkdir -p "$dir/root" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/serverbin/backend" "$dir/jobs"

# A backend that only its owner may read and run is run as that owner (root, when the
# scheduler is started as root) rather than as the "lp" account, so the job folder may lie
# below folders closed to others, such as a home folder.
chmod 755 "$dir" "$dir/serverbin" "$dir/serverbin/backend"
chmod 1777 "$dir/jobs"
chmod 710 "$dir/spool"

for part in filter daemon cgi-bin monitor notifier driver; do
    [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$dir/serverbin/$part"
done
install -m 700 "$here/capture-backend" "$dir/serverbin/backend/capture"

cat >"$dir/cupsd.conf" <<CONF
Listen $socket
WebInterface No
Browsing No
DefaultAuthType None
LogLevel info
MaxLogSize 0
JobRetryLimit 0
PreserveJobHistory Yes
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/root
ServerBin $dir/serverbin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
CONF

# The scheduler stays in the foreground of a process of its own; its output goes to
# files, so whoever started this script is not kept waiting for it.
setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

ready=no
for _ in $(seq 1 200); do
    if [ -S "$socket" ] && lpstat -h "$socket" -r >/dev/null 2>&1; then
        ready=yes
        break
    fi
    sleep 0.05
done
if [ $ready != yes ]; then
    echo "the print server did not start:" >&2
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    stop_server "$dir"
    exit 1
fi

default=
for queue in "$@"; do
    case $queue in
    *=*)
        ppd=${queue#*=}
        queue=${queue%%=*}
        case $ppd in /*) ;; *) ppd="$here/$ppd" ;; esac
        lpadmin -h "$socket" -p "$queue" -v "capture:$dir/jobs" -P "$ppd" -E
        ;;
    *) lpadmin -h "$socket" -p "$queue" -v "capture:$dir/jobs" -E ;;
    esac
    [ -n "$default" ] || default=$queue
done
[ -z "$default" ] || lpadmin -h "$socket" -d "$default"
lpstat -h "$socket" -t 2>&1 || true
