#!/usr/bin/env bash
# Measures Quillock's start: the time from starting the program to a ready
# tray icon (the shared area's ready byte set and the icon's window mapped in
# the tray), and the resident memory once a database with a 1 MiB stream
# (the largest the file format takes) is open. Runs
# inside the test session (Xvfb, openbox, bus, tray host) with private folders.
#
# Usage: bench/app/measure_startup.sh [BUILD_DIR] [RUNS]   (default: build, 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=${1:-$source_dir/build}
runs=${2:-5}
build=$(cd "$build" && pwd)

if [ -z "${QK_IN_BUS:-}" ]; then
  exec env QK_BIN_DIR="$build/bin" "$source_dir/tests/harness/with-session.sh" "$0" "$build" "$runs"
fi

bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db="$work/Bench.pwd"
"$bin/qk_make_bench_database" "$db" 1048576
db_size=$(stat -c %s "$db")

area="$XDG_RUNTIME_DIR/Quillock_ShArea_34A0ACDF-7A61-11d3-B833-004F49049E83"
now_ms() { date +%s%3N; }
area_ready() { [ "$(od -An -tu1 -N1 "$area" 2>/dev/null | tr -d ' ')" = "1" ]; }
tray_icon_mapped() {
  local pid=$1 w
  for w in $(xdotool search --pid "$pid" 2>/dev/null); do
    if xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' &&
       [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -le 64 ]; then return 0; fi
  done
  return 1
}

config="$work/config"
mkdir -p "$config/Tarnwick"
# Open the database at start (the INI store's typed values).
cat >"$config/Tarnwick/CurrentUser.ini" <<INI
[Software]
Tarnwick\\Quillock\\Settings\\DefFilePath=sz:$db
Tarnwick\\Quillock\\Settings\\AutoReadAtStart=dword:00000001
INI
export XDG_CONFIG_HOME="$config"

printf 'database file: %s bytes\n' "$db_size"
for run in $(seq 1 "$runs"); do
  rm -f "$area" "$area.guard"
  start=$(now_ms)
  "$bin/Quillock" >"$work/log" 2>&1 &
  pid=$!
  until area_ready && tray_icon_mapped "$pid"; do sleep 0.005; done || true
  ready=$(now_ms)
  # The caption names the file once it is open.
  window=$(od -An -tu4 -j28 -N4 "$area" | tr -d ' ')
  until xprop -id "$window" WM_NAME 2>/dev/null | grep -q Bench.pwd; do sleep 0.01; done
  opened=$(now_ms)
  sleep 1
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  printf 'run %d: ready tray icon %d ms, database open %d ms, resident %d KiB\n' \
    "$run" $((ready - start)) $((opened - start)) "$rss"
  "$bin/Quillock" /u >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
done
