#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zantrel on the default data root.
# Any arguments are passed to the program (see ./run.sh --help).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
source "$ROOT/scripts/setup.sh"
zan_install_packages
zan_build "$ROOT/build"
exec "$ROOT/build/zantrel" "$@"
