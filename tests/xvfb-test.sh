#!/usr/bin/env bash
# Runs one test program in an X server of its own, so tests that run side by side
# never share windows, focus or the active window.
#   xvfb-test.sh [--window-manager] PROGRAM [ARGUMENT...]
# With --window-manager, openbox frames the windows on that server (with its built-in
# settings, not the user's); the test waits for it to be ready.
set -u
window_manager=no
if [ "${1:-}" = --window-manager ]; then
    window_manager=yes
    shift
fi
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 1 200); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    kill "$server" 2>/dev/null
    rm -rf "$tmp"
    exit 1
fi
export DISPLAY=":$(head -n 1 "$tmp/display")"
manager=
if [ $window_manager = yes ]; then
    mkdir -p "$tmp/config"
    XDG_CONFIG_HOME="$tmp/config" openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    manager=$!
fi
"$@"
rc=$?
if [ -n "$manager" ]; then
    kill "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$tmp"
exit $rc
