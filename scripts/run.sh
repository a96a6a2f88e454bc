#!/usr/bin/env bash
# Installs what is missing, builds Chronaval and starts it. Any argument (the
# expected sender address) is passed through unchanged.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/deps.sh"
chronaval_install "${chronaval_packages[@]}"

cmake -S "$root" -B "$root/build/run" -DCMAKE_BUILD_TYPE=Release -DCHRONAVAL_BENCH=OFF >/dev/null
cmake --build "$root/build/run" --target chronaval -j"$(nproc)"
exec "$root/build/run/shell/chronaval" "$@"
