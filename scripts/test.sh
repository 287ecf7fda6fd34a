#!/usr/bin/env bash
# Builds and runs the whole test suite: the normal build (every test, the X11,
# user-interface and browser tests in private X sessions), the platform-free
# tests again under AddressSanitizer + UBSan, and each fuzzer for a short time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
# One style for the whole tree (.clang-format); a file that drifts fails here first.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
jobs=$(nproc)
scripts/configure-build.sh
(cd build && ctest --output-on-failure -j"$(( jobs < 6 ? jobs : 6 ))")

# The Debian package, installed into this system and removed again (as root only).
tests/packaging/deb_test.sh

# Sanitizers: the platform-free core only.
if [ ! -f build/asan/build.ninja ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQK_CORE_ONLY=ON -DQK_SANITIZE=ON -DQK_BENCH=OFF
fi
cmake --build build/asan
(cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -L core -j"$jobs")

# Fuzzers, a bounded run each from their seed folders.
if command -v clang++ >/dev/null; then
  if [ ! -f build/fuzz/build.ninja ]; then
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DQK_CORE_ONLY=ON -DQK_FUZZ=ON -DQK_BENCH=OFF
  fi
  cmake --build build/fuzz
  for fuzzer in build/fuzz/bin/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    work=build/fuzz/corpus/$name
    mkdir -p "$work"
    echo "== $name"
    "$fuzzer" -max_total_time="${QK_FUZZ_SECONDS:-20}" -timeout=10 -rss_limit_mb=2048 \
      "$work" "fuzz/seeds/${name#fuzz_}" >"build/fuzz/$name.log" 2>&1 \
      || { tail -50 "build/fuzz/$name.log"; exit 1; }
  done
else
  echo "clang++ not found: fuzzers skipped"
fi
echo "All tests passed."
