#!/usr/bin/env bash
# Builds Quillock (installing what is missing) and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
scripts/configure-build.sh
exec build/bin/Quillock "$@"
