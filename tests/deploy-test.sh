#!/usr/bin/env bash
# Deploying puts the program and its three files in the folder, and deploying again never
# replaces the salon's price list there.
# Usage: deploy-test.sh PROGRAM SEED_DB ASSETS_DIR DEPLOY_SCRIPT
set -euo pipefail
program=$1 seed=$2 assets=$3 script=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
deploy() {
    cmake -DDEPLOY_DIR="$dir/kiosk" -DPROGRAM="$program" -DASSETS="$assets" -DSEED_DB="$seed" -P "$script" >/dev/null
}
deploy
for f in Project1 1.mp3 1.gif tavum.mdb; do
    [ -f "$dir/kiosk/$f" ] || { echo "missing $f after the first deployment"; exit 1; }
done
cmp -s "$seed" "$dir/kiosk/tavum.mdb" || { echo "the first deployment did not install the seed price list"; exit 1; }
sqlite3 "$dir/kiosk/tavum.mdb" "UPDATE \"1\" SET \"Цена(тг)\" = 4321 WHERE \"Код\" = 1;"
deploy
price=$(sqlite3 "$dir/kiosk/tavum.mdb" "SELECT \"Цена(тг)\" FROM \"1\" WHERE \"Код\" = 1;")
[ "$price" = 4321 ] || { echo "deploying again replaced the price list (price $price)"; exit 1; }
echo "1 passed, 0 failed"
