#!/usr/bin/env bash
# Installs what the kiosk and its tests need from Debian 12's packages (only what is
# missing), then configures and builds the project in ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    # build, and the format check
    cmake g++ make pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6sql6-sqlite sqlite3
    # the window manager's frame of a screen before it is first shown (the X client library)
    libxcb1-dev
    # the price list on a PostgreSQL server: the driver, libpq (reading connection strings)
    libqt6sql6-psql libpq-dev
    # the music, the fonts
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    fonts-liberation fonts-wine
    # tests: an X server of their own (and the shape extension's client library, for the
    # benchmark that watches the opening's frames), a private print server, reading printed PDF back
    xvfb xauth libxcb1-dev libxcb-shape0-dev cups cups-client cups-daemon poppler-utils
    # tests: a session bus with the accessibility bus on it, as a screen reader has them
    dbus-daemon dbus-bin at-spi2-core
    # tests: asking the running kiosk over AT-SPI, as a screen reader does
    python3-pyatspi
    # tests: a window manager that frames the windows, for the placement test under one
    openbox
    # the Debian package: its dependencies from the linked libraries, and its validators
    # (systemd-analyze for the user unit, man for the manual page that the unit names)
    dpkg-dev lintian desktop-file-utils appstream systemd man-db
    # tests: private PostgreSQL 15 servers (the server, initdb, pg_ctl, psql)
    postgresql postgresql-client
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
