#!/usr/bin/env bash
# The Debian package as a salon's PC gets it: built by CPack from the build folder, its file
# list and dependencies, lintian, desktop-file-validate and appstreamcli, then unpacked into
# a throw-away root (dpkg -x: installing on this machine would change the system every other
# test runs on) and started through its launcher with fresh home folders on this X display.
# Its copy command moves its seed price list into the table its server script makes, on the
# private PostgreSQL server that KIOSK_PG_HOST names (the postgres_server fixture).
# Usage: package-test.sh BUILD_DIR X11WINDOW
set -uo pipefail
build=$1 x11window=$2
package=laventira
title="ЛАВЕНТИРА"

tmp=$(mktemp -d)
chmod 755 "$tmp" # an unprivileged user runs the unpacked launcher too
program_pid=
cleanup() {
    [ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

passed=0 failed=0
pass() { passed=$((passed + 1)); }
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}
# check DESCRIPTION COMMAND...: one check that passes when the command succeeds.
check() {
    local what=$1
    shift
    if "$@"; then pass; else fail "$what"; fi
}

# --- the package -----------------------------------------------------------------------
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    fail "cpack did not build the package"
    finish
fi
debs=("$tmp"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made ${#debs[@]} packages: ${debs[*]}"
    finish
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Every file the package must hold, with its mode; the package holds no other file.
expected_files=$(
    cat <<EOF
-rwxr-xr-x ./usr/bin/$package
lrwxrwxrwx ./usr/bin/$package-copy-to-server
-rwxr-xr-x ./usr/lib/$package/Project1
-rwxr-xr-x ./usr/lib/$package/kiosk-copy-to-server
-rw-r--r-- ./usr/lib/systemd/user/$package.service
-rw-r--r-- ./usr/share/$package/1.mp3
-rw-r--r-- ./usr/share/$package/1.gif
-rw-r--r-- ./usr/share/$package/tavum.mdb
-rw-r--r-- ./usr/share/$package/seed-postgres.sql
-rw-r--r-- ./usr/share/applications/kz.laventira.kiosk.desktop
-rw-r--r-- ./usr/share/metainfo/kz.laventira.kiosk.metainfo.xml
-rw-r--r-- ./usr/share/icons/hicolor/16x16/apps/$package.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/$package.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/$package.png
-rw-r--r-- ./usr/share/icons/hicolor/64x64/apps/$package.png
-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/$package.png
-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/$package.png
-rw-r--r-- ./usr/share/man/man1/$package.1.gz
-rw-r--r-- ./usr/share/man/man1/$package-copy-to-server.1.gz
-rw-r--r-- ./usr/share/doc/$package/copyright
-rw-r--r-- ./usr/share/doc/$package/changelog.gz
EOF
)
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ { print $1, $6 }' <<<"$listing" | sort)
check "the package's files and modes differ from the table:
$(diff <(sort <<<"$expected_files") <(echo "$files"))" \
    test "$(sort <<<"$expected_files")" = "$files"
check "a file of the package is not owned by root:
$(awk '$2 != "root/root"' <<<"$listing")" test -z "$(awk '$2 != "root/root"' <<<"$listing")"
check "a path of the package lies outside /usr:
$(awk '$6 !~ /^\.\/usr\//' <<<"$listing")" test -z "$(awk '$6 != "./" && $6 !~ /^\.\/usr\//' <<<"$listing")"
build_name=$(basename "$(readlink -f "$build")")
check "a path of the package names the build folder" test -z "$(awk -v b="$build_name" 'index($6, b)' <<<"$listing")"
check "the package enables its autostart entry" test -z "$(grep -E '/etc/xdg/autostart|/autostart/' <<<"$listing")"
check "the package enables its user unit" test -z "$(grep -E '/etc/systemd|\.wants/' <<<"$listing")"
check "the copy command on the PATH is not a relative link to the package's own folder:
$(grep -F "/usr/bin/$package-copy-to-server" <<<"$listing")" \
    test "$(awk -v f="./usr/bin/$package-copy-to-server" '$6 == f { print $7, $8 }' <<<"$listing")" = \
    "-> ../lib/$package/kiosk-copy-to-server"

# Nothing of the package runs at installation, upgrade or removal, so nothing of it can
# touch a user's working folder then.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
check "the package has maintainer scripts: $control" \
    test -z "$(grep -E 'preinst|postinst|prerm|postrm|config|triggers' <<<"$control")"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for needed in gstreamer1.0-plugins-good gstreamer1.0-plugins-base libqt6sql6-sqlite fonts-liberation fonts-wine \
    cups-client libqt6widgets6 libqt6multimedia6 libqt6printsupport6 libqt6sql6 libc6; do
    check "Depends lacks $needed" grep -qE "(^|, )$needed( |,|$)" <<<"$depends"
done
check "Recommends lacks Qt's PostgreSQL driver" grep -qE "(^|, )libqt6sql6-psql( |,|$)" <<<"$recommends"
# The kiosk loads PostgreSQL's client library itself, only for a price list on a server.
check "Recommends lacks PostgreSQL's client library" grep -qE "(^|, )libpq5( |,|$)" <<<"$recommends"
check "Depends names PostgreSQL's client library, which a salon with one kiosk never loads" \
    test -z "$(grep -E "(^|, )libpq5( |,|$)" <<<"$depends")"
for tool in cmake g\\+\\+ gcc make pkg-config '[a-z0-9.+-]*-dev' xvfb xauth lintian desktop-file-utils appstream \
    cups-daemon poppler-utils sqlite3 python3-pil lame dpkg-dev fakeroot; do
    check "Depends or Recommends names the build or test package $tool" \
        test -z "$(grep -E "(^|, )$tool( |,|$)" <<<"$depends, $recommends")"
done

# --- the validators --------------------------------------------------------------------
if lintian --fail-on error,warning --display-info "$deb" >"$tmp/lintian.log" 2>&1; then
    pass
else
    fail "lintian reported an error or a warning"
fi
grep -v 'running with root privileges' "$tmp/lintian.log" | sed 's/^/lintian: /'

root=$tmp/root
dpkg -x "$deb" "$root"
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# A build with the sanitizers (KIOSK_SANITIZE) writes the source files' names into the
# program for its reports: that build is not for salons, and this check is left out there.
if [ "${KIOSK_SANITIZED:-}" != 1 ]; then
    check "a file of the package names the build or the source folder: $(grep -rlF -e "$(readlink -f "$build")" -e "$source_dir" "$root")" \
        test -z "$(grep -rlF -e "$(readlink -f "$build")" -e "$source_dir" "$root")"
fi
check "desktop-file-validate rejected the menu entry" \
    desktop-file-validate "$root/usr/share/applications/kz.laventira.kiosk.desktop"
check "appstreamcli rejected the metainfo" \
    appstreamcli validate --no-net --strict "$root/usr/share/metainfo/kz.laventira.kiosk.metainfo.xml"
for program in Project1 kiosk-copy-to-server; do
    needed=$(objdump -p "$root/usr/lib/$package/$program" | awk '$1 == "NEEDED" { print $2 }')
    check "$program does not name its libraries: $needed" grep -q '^libQt6Widgets\.so\|^libc\.so' <<<"$needed"
    check "$program links PostgreSQL's client library, which it loads only for a server" \
        test -z "$(grep '^libpq\.' <<<"$needed")"
done
entry=$root/usr/share/applications/kz.laventira.kiosk.desktop
check "the menu entry is not called $title" grep -qx "Name=$title" "$entry"
check "the menu entry does not start the launcher" grep -qx "Exec=$package" "$entry"
check "the menu entry's icon is not the package's" grep -qx "Icon=$package" "$entry"
check "the menu entry does not name the main window's class" grep -qx "StartupWMClass=Project1" "$entry"
check "the metainfo names no screenshot" grep -q '<screenshot type="default">' \
    "$root/usr/share/metainfo/kz.laventira.kiosk.metainfo.xml"
check "the metainfo does not launch the menu entry" \
    grep -q '<launchable type="desktop-id">kz.laventira.kiosk.desktop</launchable>' \
    "$root/usr/share/metainfo/kz.laventira.kiosk.metainfo.xml"
for size in 16 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$package.png
    # A PNG's signature, then the header chunk with the width and height (big-endian).
    header=$(od -An -tu1 -N24 "$icon" | tr -s ' \n' ' ')
    check "the ${size}-pixel icon is not a ${size}x$size PNG: $header" \
        test "$header" = " 137 80 78 71 13 10 26 10 0 0 0 13 73 72 68 82 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256)) "
done

# --- the user unit ---------------------------------------------------------------------
unit=$root/usr/lib/systemd/user/$package.service
for line in "ExecStart=/usr/bin/$package" Restart=always PartOf=graphical-session.target \
    After=graphical-session.target WantedBy=graphical-session.target; do
    check "the user unit lacks the line $line" grep -qx "$line" "$unit"
done
# systemd-analyze verifies the unit as a user's service manager loads it: every setting, the
# targets it names, the manual page of Documentation= and the program of ExecStart=, which is
# looked for where the package was unpacked (the only change to the copy verified).
mkdir -p "$tmp/unit" "$tmp/runtime"
chmod 700 "$tmp/runtime"
sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$unit" >"$tmp/unit/$package.service"
verify=$(XDG_RUNTIME_DIR=$tmp/runtime MANPATH=$root/usr/share/man \
    systemd-analyze --user verify "$tmp/unit/$package.service" 2>&1)
verify_rc=$?
check "systemd-analyze verify of the user unit: status $verify_rc: $verify" test "$verify_rc" -eq 0 -a -z "$verify"

# --- the copy command ------------------------------------------------------------------
copy_command=$root/usr/bin/$package-copy-to-server
copy_dir=$tmp/copy
mkdir "$copy_dir"
# run_copy: runs the command in the kiosk's folder COPY_DIR; its status in copy_rc.
run_copy() {
    copy_rc=0
    (cd "$copy_dir" && "$copy_command" "$@") >"$tmp/copy.out" 2>"$tmp/copy.err" || copy_rc=$?
}
# With neither a connection nor a settings file it names itself as the package calls it.
run_copy
check "the copy command without kiosk.ini: status $copy_rc, not 1: $(cat "$tmp/copy.err")" test "$copy_rc" -eq 1
check "the copy command without kiosk.ini said: $(cat "$tmp/copy.err")" test "$(cat "$tmp/copy.err")" = \
    "$package-copy-to-server: no connection string given and no kiosk.ini in the working directory"

# The package's own parts on a real server: the table made by its script and emptied, then
# its seed price list copied in, as the README tells a salon, and read back with psql.
if [ -z "${KIOSK_PG_HOST:-}" ] || [ ! -d "${KIOSK_PG_HOST:-}" ]; then
    fail "KIOSK_PG_HOST names no PostgreSQL server (the postgres_server fixture)"
else
    pg_host=$(readlink -f "$KIOSK_PG_HOST")
    database=package_$$
    pg() { psql -X -q -At -v ON_ERROR_STOP=1 -h "$pg_host" -U kiosk "$@"; }
    check "the database $database could not be made" pg -d postgres -c "CREATE DATABASE $database"
    check "the package's seed-postgres.sql did not run" \
        pg -d "$database" -f "$root/usr/share/$package/seed-postgres.sql"
    rows=$(pg -d "$database" -c 'SELECT count(*) FROM "1"')
    check "the package's seed-postgres.sql made $rows rows, not 39" test "$rows" = 39
    check "the table could not be emptied" pg -d "$database" -c 'TRUNCATE "1"'
    cp "$root/usr/share/$package/tavum.mdb" "$copy_dir/"
    printf '[database]\nengine = postgresql\nconnection = "host=%s user=kiosk dbname=%s"\n' \
        "$pg_host" "$database" >"$copy_dir/kiosk.ini"
    run_copy
    check "the copy command: status $copy_rc: $(cat "$tmp/copy.err")" test "$copy_rc" -eq 0
    check "the copy command said: $(cat "$tmp/copy.out")" test "$(head -n1 "$tmp/copy.out")" = \
        'Copied 39 rows of tavum.mdb into table "1" on the server.'
    file_rows=$(sqlite3 "$copy_dir/tavum.mdb" 'SELECT * FROM "1" ORDER BY "Код"')
    server_rows=$(pg -d "$database" -c 'SELECT * FROM "1" ORDER BY "Код"')
    check "the server's rows differ from the package's price list:
$(diff <(echo "$file_rows") <(echo "$server_rows"))" test -n "$file_rows" -a "$file_rows" = "$server_rows"
    check "the copy changed the package's price list" cmp -s "$root/usr/share/$package/tavum.mdb" "$copy_dir/tavum.mdb"
    # A second copy finds the table full and copies nothing.
    run_copy
    check "a second copy: status $copy_rc, not 1: $(cat "$tmp/copy.err")" test "$copy_rc" -eq 1
    rows=$(pg -d "$database" -c 'SELECT count(*) FROM "1"')
    check "a second copy left $rows rows, not 39" test "$rows" = 39
    pg -d postgres -c "DROP DATABASE $database" || true
fi

# --- the launcher ----------------------------------------------------------------------
launcher=$root/usr/bin/$package
seed=$root/usr/share/$package
price_query="SELECT \"Цена(тг)\" FROM \"1\" WHERE \"Код\" = 1;"

# A working folder seeded exactly with the package's three files and nothing else.
seeded() {
    local dir=$1
    [ "$(ls -A "$dir" 2>/dev/null | sort | tr '\n' ' ')" = "1.gif 1.mp3 tavum.mdb " ] || {
        echo "the working folder $dir holds: $(ls -A "$dir" 2>&1 | tr '\n' ' ')"
        return 1
    }
}
same_as_package() {
    cmp -s "$seed/$2" "$1/$2" || {
        echo "$1/$2 differs from the package's"
        return 1
    }
}

# start_kiosk LOG [COMMAND...]: starts the launcher (through COMMAND, such as env, else with
# the current environment), waits for the main menu to come up in the centre, checks the
# program runs in WORK, then closes the main window and expects a clean exit.
start_kiosk() {
    local log=$1 rc
    shift
    "$@" "$launcher" </dev/null >"$log" 2>&1 &
    program_pid=$!
    if ! "$x11window" wait "$title" 90 >"$log.window" 2>&1; then
        fail "the main menu did not come up: $(cat "$log.window"); the program said: $(cat "$log")"
        kill "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        program_pid=
        return 1
    fi
    pass
    echo "main menu on view: $(cat "$log.window")"
    check "the main window's class is not Project1 Project1, which the menu entry names" \
        test "$(cut -d' ' -f2- "$log.window")" = "Project1 Project1 "
    check "the program does not run in $work" test "$(readlink "/proc/$program_pid/cwd")" = "$work"
    check "the program is not the package's Project1" \
        test "$(readlink "/proc/$program_pid/exe")" = "$root/usr/lib/$package/Project1"
    # One close, as the window manager's close control sends it; the program ends.
    check "the main window could not be asked to close" "$x11window" close "$title"
    for _ in $(seq 1 100); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        fail "the program did not end after its main window was closed"
        kill "$program_pid"
    fi
    wait "$program_pid"
    rc=$?
    program_pid=
    check "the program ended with status $rc after its main window was closed: $(cat "$log")" test "$rc" -eq 0
}

# First start with a fresh home: the folder is made and seeded.
home=$tmp/home1
mkdir "$home"
work=$home/.local/share/$package
export HOME=$home
unset XDG_DATA_HOME
start_kiosk "$tmp/start1.log"
check "the first start did not seed the working folder" seeded "$work"
for f in 1.mp3 1.gif tavum.mdb; do check "first start: $f" same_as_package "$work" "$f"; done
check "the first start left more than the working folder in $home/.local/share: $(ls -A "$home/.local/share")" \
    test "$(ls -A "$home/.local/share")" = "$package"

# Second start: the salon's edited price list stays, the music and the picture are renewed.
sqlite3 "$work/tavum.mdb" "UPDATE \"1\" SET \"Цена(тг)\" = 4321 WHERE \"Код\" = 1;"
printf 'not music' >"$work/1.mp3"
printf 'not a picture' >"$work/1.gif"
start_kiosk "$tmp/start2.log"
price=$(sqlite3 "$work/tavum.mdb" "$price_query")
check "the second start replaced the edited price list (price $price)" test "$price" = 4321
check "the second start left other files in the working folder" seeded "$work"
for f in 1.mp3 1.gif; do check "second start: $f" same_as_package "$work" "$f"; done

# XDG_DATA_HOME, where set, holds the working folder.
home=$tmp/home2
mkdir "$home"
export HOME=$home XDG_DATA_HOME=$tmp/xdg-data
work=$XDG_DATA_HOME/$package
start_kiosk "$tmp/start3.log"
check "the start with XDG_DATA_HOME did not seed $work" seeded "$work"
check "the start with XDG_DATA_HOME made a working folder in the home folder" test ! -e "$home/.local/share/$package"
unset XDG_DATA_HOME

# As the user unit starts it: with only the variables of the user's service manager and the
# session's display, no terminal, in the folder /, its standard error the journal (here a
# file), where the technician's log line of its start comes first.
home=$tmp/home-unit
mkdir "$home"
work=$home/.local/share/$package
# A build with the sanitizers keeps their settings (what they report, and leave alone).
sanitizers=()
for setting in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -z "${!setting:-}" ] || sanitizers+=("$setting=${!setting}")
done
start_kiosk "$tmp/unit.log" env -C / -i "HOME=$home" "USER=$(id -un)" "PATH=/usr/local/bin:/usr/bin:/bin" \
    "DISPLAY=$DISPLAY" "${sanitizers[@]}"
check "under the unit, the working folder was not seeded" seeded "$work"
start_line="laventira: start: version 1.0.0, working folder $work, price list engine sqlite (tavum.mdb), windows on the desktop"
check "under the unit, the log does not begin with the start line: $(head -n 3 "$tmp/unit.log")" \
    test "$(grep -m1 '^laventira: ' "$tmp/unit.log")" = "$start_line"

# The failures: a desktop notification stands in for notify-send, which records the message.
mkdir -p "$tmp/bin" "$tmp/notes"
chmod 1777 "$tmp/notes"
cat >"$tmp/bin/notify-send" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$tmp/notes/notify.log"
EOF
chmod 755 "$tmp/bin/notify-send"

# run_failing DESCRIPTION HOME [as-nobody] [file-limit]: runs the launcher where it must
# fail; expects status 1, one line on standard error naming the folder, the same message
# as a notification, and no program started.
run_failing() {
    local what=$1 home=$2 user=$3 limit=$4 rc
    rm -f "$tmp/notes/notify.log"
    local run=(env "HOME=$home" "PATH=$tmp/bin:$PATH" "DISPLAY=$DISPLAY" "$launcher")
    if [ "$user" = nobody ]; then
        run=(setpriv --reuid=65534 --regid=65534 --clear-groups "${run[@]}")
    fi
    if [ -n "$limit" ]; then
        (
            ulimit -f "$limit"
            exec "${run[@]}"
        ) >"$tmp/fail.out" 2>"$tmp/fail.err"
    else
        "${run[@]}" >"$tmp/fail.out" 2>"$tmp/fail.err"
    fi
    rc=$?
    echo "$what: status $rc: $(cat "$tmp/fail.err")"
    check "$what: status $rc, not 1" test "$rc" -eq 1
    check "$what: not one line on standard error" test "$(wc -l <"$tmp/fail.err")" -eq 1
    check "$what: the message does not name the folder" grep -qF "$home/.local/share/$package" "$tmp/fail.err"
    check "$what: no desktop notification with the message" \
        grep -qF "$(cat "$tmp/fail.err")" "$tmp/notes/notify.log"
    check "$what: the program started" test ! -s "$tmp/fail.out"
}

# Root may write anywhere, so a read-only home is made for an unprivileged user.
as=self
[ "$(id -u)" -ne 0 ] || as=nobody
readonly_home() {
    mkdir -p "$1"
    if [ "$as" = self ]; then chmod 555 "$1"; else chmod 755 "$1"; fi
}

home=$tmp/home-readonly
readonly_home "$home"
run_failing "read-only home" "$home" "$as" ""
check "the read-only home got something: $(ls -A "$home")" test -z "$(ls -A "$home")"

# A working folder that can no longer be written keeps the salon's price list.
home=$tmp/home-readonly-folder
mkdir -p "$home/.local/share"
cp -r "$tmp/home1/.local/share/$package" "$home/.local/share/"
if [ "$as" = self ]; then chmod 555 "$home/.local/share/$package"; fi
run_failing "read-only working folder" "$home" "$as" ""
check "read-only working folder: its price list changed" \
    cmp -s "$tmp/home1/.local/share/$package/tavum.mdb" "$home/.local/share/$package/tavum.mdb"
check "read-only working folder: files were added or lost" seeded "$home/.local/share/$package"
chmod 755 "$home/.local/share/$package"

# A full disk (here a limit on the size of a written file) during the first start leaves
# no folder at all, and during a later start leaves every file as it was.
home=$tmp/home-full
mkdir "$home"
run_failing "disk full at the first start" "$home" self 64
check "disk full at the first start: a folder was left: $(ls -A "$home/.local/share" 2>&1)" \
    test -z "$(ls -A "$home/.local/share" 2>/dev/null)"
mkdir -p "$home/.local/share/$package"
cp "$tmp/home1/.local/share/$package/tavum.mdb" "$home/.local/share/$package/"
printf 'old music' >"$home/.local/share/$package/1.mp3"
printf 'old picture' >"$home/.local/share/$package/1.gif"
run_failing "disk full at a later start" "$home" self 64
check "disk full at a later start: the music was half replaced" \
    test "$(cat "$home/.local/share/$package/1.mp3")" = "old music"
check "disk full at a later start: files were added or lost" seeded "$home/.local/share/$package"

finish
