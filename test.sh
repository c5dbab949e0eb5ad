#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"
zan_install_packages
zan_install_browser_test_tools "$ROOT/build"
JOBS="$(nproc)"

zan_build "$ROOT/build"
(cd "$ROOT/build" && ctest --output-on-failure --parallel "$JOBS" --timeout 900)

if [[ "${ZAN_SKIP_SANITIZE:-0}" != 1 ]]; then
  zan_build "$ROOT/build-asan" -DZAN_SANITIZE=ON -DZAN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  [[ -d "$ROOT/build/node_modules" ]] && ln -sfn "$ROOT/build/node_modules" "$ROOT/build-asan/node_modules"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd "$ROOT/build-asan" && ctest --output-on-failure --parallel "$JOBS" --timeout 1800)
fi
