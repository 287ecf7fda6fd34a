#!/usr/bin/env bash
# Builds the Debian package from a build to ship (no test switches honoured)
# in build/ship/, and prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build >&2
if [ ! -f build/ship/build.ninja ]; then
  cmake -S . -B build/ship -G Ninja -DCMAKE_BUILD_TYPE=Release -DQK_TESTS=OFF -DQK_BENCH=OFF >&2
fi
cmake --build build/ship >&2
(cd build/ship && cpack -G DEB >&2)
ls -t build/ship/package/quillock_*.deb | head -1
