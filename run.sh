#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zantrel on the default data root.
# Any arguments are passed to the program (see ./run.sh --help).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"
zan_install_packages
zan_build "$ROOT/build"
# The program prints the address to open, and opens it in the default browser when
# there is one.
export ZAN_OPEN_BROWSER=1
exec "$ROOT/build/zantrel" "$@"
