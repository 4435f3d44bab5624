#!/usr/bin/env bash
# Closing the main menu ends the program with status 0, whenever the close comes: during the
# opening animation (half a second after the window is mapped) and after start-up. The close
# is sent as a window manager's close control sends it (WM_DELETE_WINDOW, with a round trip).
# Runs on the X display of its caller, with or without a window manager.
# Usage: close-test.sh PROGRAM X11WINDOW ASSETS_DIR SEED_DB
set -uo pipefail
program=$1 x11window=$2 assets=$3 seed=$4
title="ЛАВЕНТИРА"
tmp=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
passed=0 failed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}

# close_when WHEN: starts the program in a fresh working folder; closes its main window when
# it is mapped and half a second more has passed ("animation") or when start-up has ended
# and the main menu stands at the centre ("running"); expects the program to end with 0.
close_when() {
    local when=$1 work=$tmp/$1 rc
    mkdir "$work"
    cp "$assets/1.mp3" "$assets/1.gif" "$work/"
    cp "$seed" "$work/tavum.mdb"
    (cd "$work" && exec "$program") >"$work/log" 2>&1 &
    pid=$!
    if [ "$when" = animation ]; then
        "$x11window" mapped "$title" 60 >/dev/null || { fail "$when: the main window was never mapped"; return; }
        sleep 0.5 # the animation lasts 2 s: this close comes in its middle
    else
        "$x11window" wait "$title" 60 >/dev/null || { fail "$when: the main menu never came to the centre"; return; }
    fi
    "$x11window" close "$title" || { fail "$when: the close could not be sent"; return; }
    # Start-up ends (at most the 2 s animation and the building), then the program must end.
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$when: the program still runs 30 s after its main window was closed"
        kill "$pid"
        wait "$pid"
        pid=
        return
    fi
    wait "$pid"
    rc=$?
    pid=
    if [ "$rc" -eq 0 ]; then
        passed=$((passed + 1))
    else
        fail "$when: the program ended with status $rc: $(cat "$work/log")"
    fi
}

close_when animation
close_when running
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
