#!/usr/bin/env bash
# Installs what is missing, builds Chronaval and runs every test: the unit,
# widget and end-to-end tests, the text conversion under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a bounded fuzzing run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/deps.sh"
chronaval_install "${chronaval_packages[@]}" "${chronaval_test_packages[@]}"
jobs=$(nproc)
fuzz_seconds=${CHRONAVAL_FUZZ_SECONDS:-30}

echo "== build the tests"
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/test" -j"$jobs"

echo "== clock tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHRONAVAL_SANITIZE=ON -DCHRONAVAL_BENCH=OFF >/dev/null
cmake --build "$root/build/asan" --target tests_clock -j"$jobs"
ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8 \
  "$root/tests/isolate.sh" "$root/build/asan/tests/tests_clock" --gtest_brief=1

echo "== fuzz the text conversion for ${fuzz_seconds} s"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHRONAVAL_FUZZ=ON >/dev/null
cmake --build "$root/build/fuzz" -j"$jobs"
# New inputs go to a scratch corpus; the committed seeds are only read.
mkdir -p "$root/build/fuzz/corpus"
fuzz_log="$root/build/fuzz/text_to_datetime_fuzz.log"
if ! "$root/tests/isolate.sh" "$root/build/fuzz/tests/fuzz/text_to_datetime_fuzz" \
  -max_total_time="$fuzz_seconds" -max_len=1100 -timeout=10 \
  -artifact_prefix="$root/build/fuzz/" \
  "$root/build/fuzz/corpus" "$root/tests/fuzz/corpus" >"$fuzz_log" 2>&1; then
  tail -n 60 "$fuzz_log"
  echo "fuzzing found a failure; the input is in $root/build/fuzz/"
  exit 1
fi
grep -E '^Done [0-9]+ runs' "$fuzz_log"

echo "== run the tests"
ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"
