#!/usr/bin/env bash
# Runs one command on a private D-Bus session bus that has the accessibility bus on it, as
# a desktop has it with a screen reader switched on: Qt then exports the program's controls
# and tells their events over AT-SPI.
#   accessibility-bus.sh COMMAND [ARGUMENT...]
set -u
tmp=$(mktemp -d)
launcher=
daemon=
cleanup() {
    [ -z "$launcher" ] || kill "$launcher" 2>/dev/null
    [ -z "$daemon" ] || kill "$daemon" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

dbus-daemon --session --address="unix:path=$tmp/bus" --nofork --print-address=3 3>"$tmp/address" &
daemon=$!
for _ in $(seq 1 200); do
    [ -s "$tmp/address" ] && break
    sleep 0.05
done
if [ ! -s "$tmp/address" ]; then
    echo "the session bus did not start" >&2
    exit 1
fi
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/address")
unset AT_SPI_BUS_ADDRESS

# The accessibility bus, switched on; it starts its registry when the first client asks.
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>"$tmp/launcher.log" &
launcher=$!
ready=no
for _ in $(seq 1 200); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        ready=yes
        break
    fi
    sleep 0.05
done
if [ $ready != yes ]; then
    echo "the accessibility bus did not start:" >&2
    cat "$tmp/launcher.log" >&2
    exit 1
fi

"$@"
