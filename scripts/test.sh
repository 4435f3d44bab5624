#!/usr/bin/env bash
# Sets up and builds the project, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build
ctest --output-on-failure -j"$(( $(nproc) > 8 ? 8 : $(nproc) ))"
