#!/usr/bin/env bash
# Sets up, builds and deploys the kiosk into ./deploy, then starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --build build --target deploy
cd deploy
exec ./Project1
