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

dbus-daemon --session --address="unix:path=$tmp/bus" --nofork --print-address=3 3>"$tmp/address" 2>"$tmp/bus.log" &
daemon=$!
for _ in $(seq 1 200); do
    [ -s "$tmp/address" ] && break
    sleep 0.05
done
if [ ! -s "$tmp/address" ]; then
    echo "the session bus did not start" >&2
    exit 1
fi
# The accessibility bus's socket goes into a runtime folder of this run's own, so that runs
# side by side never share (or remove) each other's.
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$tmp/address")
unset AT_SPI_BUS_ADDRESS

# The accessibility bus, switched on; it starts its registry when the first client asks.
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>"$tmp/launcher.log" &
launcher=$!
ready=no
for _ in $(seq 1 200); do
    # Asked without starting it: the bus would start a launcher of its own, not switched on.
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"; then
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
