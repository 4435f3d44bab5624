#!/usr/bin/env bash
# The launcher's message on a desktop that has no notification daemon, zenity or kdialog:
# the launcher has the program show it in its own box, not xmessage. Runs in an X server of
# its own (xvfb-test.sh).
#   launcher-message-test.sh LAUNCHER PROGRAM X11WINDOW
set -u
launcher=$1 program=$2 x11window=$3
tmp=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# The package's layout, from the launcher's own place: bin/, lib/laventira/, share/laventira/.
prefix=$tmp/prefix
mkdir -p "$prefix/bin" "$prefix/lib/laventira" "$prefix/share/laventira"
cp "$launcher" "$prefix/bin/laventira"
ln -s "$(readlink -f "$program")" "$prefix/lib/laventira/Project1"
for file in 1.mp3 1.gif tavum.mdb; do
    : >"$prefix/share/laventira/$file"
done
# The desktop's tools, none of which works; xmessage notes that it was asked.
mkdir "$tmp/tools"
for tool in notify-send zenity kdialog; do
    printf '#!/bin/sh\nexit 1\n' >"$tmp/tools/$tool"
done
printf '#!/bin/sh\ntouch "%s/xmessage-ran"\n' "$tmp" >"$tmp/tools/xmessage"
chmod +x "$tmp/tools/"*
# The working folder cannot be made: a file lies in its place (so also for root).
mkdir "$tmp/data"
: >"$tmp/data/laventira"

PATH="$tmp/tools:$PATH" XDG_DATA_HOME="$tmp/data" "$prefix/bin/laventira" 2>"$tmp/stderr" &
pid=$!
# The box is on view once x11window finds it, wherever it stands.
shown=no
for _ in $(seq 1 30); do
    if "$x11window" wait "ЛАВЕНТИРА" 1 2>"$tmp/wait.log" >/dev/null || grep -q "stayed at" "$tmp/wait.log"; then
        shown=yes
        break
    fi
done
if [ $shown = yes ]; then
    "$x11window" close "ЛАВЕНТИРА" || fail "the message's box could not be closed"
else
    fail "no box titled ЛАВЕНТИРА came up: $(cat "$tmp/wait.log")"
fi
status=
for _ in $(seq 1 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        pid=
        break
    fi
    sleep 0.1
done
[ "$status" = 1 ] || fail "the launcher ended with status '${status:-still running}', not 1"
grep -qF "на этом месте лежит файл, а не папка" "$tmp/stderr" || fail "standard error lacks the message: $(cat "$tmp/stderr")"
[ ! -e "$tmp/xmessage-ran" ] || fail "xmessage was asked although the program showed the box"

if [ $failures -gt 0 ]; then
    exit 1
fi
echo "PASS: the program showed the launcher's message, and the launcher ended with status 1"
