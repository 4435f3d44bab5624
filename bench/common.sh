# The benchmark scripts' shared steps, sourced by each of them after it has set `here`
# to this folder.

# bench_args DEFAULT_RUNS [build folder] [runs]: sets build (default ../build) and runs from
# the script's own arguments.
bench_args() {
    build=$(cd "${2:-$here/../build}" && pwd)
    runs=${3:-$1}
}

# in_x_server SCRIPT: runs the script again, with the same build and runs, in a private X
# server, unless there is a display already or the run is offscreen.
in_x_server() {
    if [ -z "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
        exec "$here/../tests/xvfb-test.sh" env QT_QPA_PLATFORM=xcb "$1" "$build" "$runs"
    fi
}

# bench_program NAME: sets program to the built benchmark program, or stops when it is not built.
bench_program() {
    program="$build/bench/$1"
    [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
}

# kiosk_work: sets work to a private folder, removed at exit, holding the files the kiosk
# reads at start-up.
kiosk_work() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$here/../assets/deploy/1.mp3" "$here/../assets/deploy/1.gif" "$build/seed/tavum.mdb" "$work/"
}

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
now_ns() { date +%s%N; }
