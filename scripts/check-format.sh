#!/usr/bin/env bash
# Fails when a C++ source is not formatted as .clang-format says (clang-format from Debian 12).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/setup.sh installs it)"; exit 1; }
# The source folders, not git's list: the check must also run on a copy without git.
find core shell catalogue billing pricelist tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
echo "check-format: every C++ source is formatted"
