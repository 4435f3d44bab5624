#!/usr/bin/env bash
# Deploying puts the program, the copy command and the three files in the folder, and
# deploying again never replaces the salon's price list there.
# Usage: deploy-test.sh PROGRAM COPY_TOOL SEED_DB ASSETS_DIR DEPLOY_SCRIPT
set -euo pipefail
program=$1 copy_tool=$2 seed=$3 assets=$4 script=$5
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
deploy() {
    cmake -DDEPLOY_DIR="$dir/kiosk" -DPROGRAM="$program" -DCOPY_TOOL="$copy_tool" -DASSETS="$assets" \
        -DSEED_DB="$seed" -P "$script" >/dev/null
}
deploy
for f in Project1 kiosk-copy-to-server 1.mp3 1.gif tavum.mdb; do
    [ -f "$dir/kiosk/$f" ] || { echo "missing $f after the first deployment"; exit 1; }
done
[ "$(ls -A "$dir/kiosk" | LC_ALL=C sort | tr '\n' ' ')" = "1.gif 1.mp3 Project1 kiosk-copy-to-server tavum.mdb " ] ||
    { echo "the deployment holds: $(ls -A "$dir/kiosk" | tr '\n' ' ')"; exit 1; }
for f in Project1 kiosk-copy-to-server; do
    [ -x "$dir/kiosk/$f" ] || { echo "$f is not executable after the deployment"; exit 1; }
done
cmp -s "$copy_tool" "$dir/kiosk/kiosk-copy-to-server" || { echo "the deployed copy command differs from the build's"; exit 1; }
# The deployed copy command runs in the kiosk's folder: with no settings file there it names
# the one it looked for, and copies nothing.
rc=0
err=$(cd "$dir/kiosk" && ./kiosk-copy-to-server 2>&1 >/dev/null) || rc=$?
[ "$rc" -eq 1 ] && [ "$err" = "kiosk-copy-to-server: no connection string given and no kiosk.ini in the working directory" ] ||
    { echo "the deployed copy command, run in the folder without kiosk.ini: status $rc: $err"; exit 1; }
cmp -s "$seed" "$dir/kiosk/tavum.mdb" || { echo "the first deployment did not install the seed price list"; exit 1; }
sqlite3 "$dir/kiosk/tavum.mdb" "UPDATE \"1\" SET \"Цена(тг)\" = 4321 WHERE \"Код\" = 1;"
deploy
price=$(sqlite3 "$dir/kiosk/tavum.mdb" "SELECT \"Цена(тг)\" FROM \"1\" WHERE \"Код\" = 1;")
[ "$price" = 4321 ] || { echo "deploying again replaced the price list (price $price)"; exit 1; }
echo "1 passed, 0 failed"
