#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages (skipping what is
# there), then configures and builds incrementally. Sourced by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ZAN_PACKAGES=(build-essential cmake ninja-build pkg-config git
  libcairo2-dev libfontconfig1-dev fonts-dejavu-core fonts-liberation2
  libboost-dev nlohmann-json3-dev libcups2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  clang libclang-rt-14-dev poppler-utils ledger
  cups-daemon cups-client)

zan_install_packages() {
  local missing=()
  for p in "${ZAN_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The browser test drives Debian's Chromium with playwright-core from npm (never a
# browser download). Node.js comes from Debian when the machine has none.
ZAN_PLAYWRIGHT_VERSION=1.66.1
zan_install_browser_test_tools() {
  local build="$1"
  local extra=(chromium)
  command -v node >/dev/null 2>&1 || extra+=(nodejs npm)
  zan_install_packages "${extra[@]}"
  if [[ ! -f "$build/node_modules/playwright-core/package.json" ]] ||
     ! grep -q "\"version\": \"$ZAN_PLAYWRIGHT_VERSION\"" "$build/node_modules/playwright-core/package.json"; then
    mkdir -p "$build"
    (cd "$build" && npm install --no-audit --no-fund --no-save --loglevel=error \
       "playwright-core@$ZAN_PLAYWRIGHT_VERSION" >/dev/null) ||
      echo "warning: playwright-core could not be installed; the browser test will be skipped"
  fi
}

# zan_build DIR [cmake options...]: configure once, then build incrementally.
zan_build() {
  local dir="$1"; shift
  if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
