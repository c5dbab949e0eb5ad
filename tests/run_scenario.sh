#!/usr/bin/env bash
# Runs one robot scenario script on a fresh data root and configuration folder.
set -euo pipefail
program="$1"; script="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
exec "$program" --headless --root "$work/root" --config "$work/config" --script "$script"
