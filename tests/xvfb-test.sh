#!/usr/bin/env bash
# Runs one test program in an X server of its own, so tests that run side by side
# never share windows, focus or the active window.
set -u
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
"$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$tmp"
exit $rc
