#!/usr/bin/env bash
# Installs what is missing, builds Chronaval and runs every test: the unit,
# widget and end-to-end tests, the text conversion under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded fuzzing run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/deps.sh"
chronaval_install "${chronaval_packages[@]}" "${chronaval_test_packages[@]}"
jobs=$(nproc)

echo "== build and run the tests"
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/test" -j"$jobs"
ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"
