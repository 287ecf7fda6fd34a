#!/usr/bin/env bash
# Measures Quillock's start with a database of 6,000 logins (half application,
# half web logins, each with a name, user name, password and comment): the time
# from starting the program until the database is open (the main window's
# caption names the file) and the tray icon is present (the shared area's
# ready byte set and the icon's window mapped in the tray), and the resident
# memory then. When keepassxc is installed, KeePassXC is measured beside it
# with the same 6,000 entries (imported from KeePass XML by keepassxc-cli),
# to its database open (its window's caption names the file) and its tray
# icon present. Each start ends before the next begins. The script installs
# nothing. It runs inside the test session (Xvfb, openbox, bus, tray host)
# with private folders.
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
"$bin/qk_make_bench_database" "$db" 6000 "$work/entries.xml"
db_size=$(stat -c %s "$db")

now_ms() { date +%s%3N; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
# A small mapped window of the process: its tray icon (XEmbed icons are 16 to 64 pixels).
tray_icon_mapped() {
  local pid=$1 w
  for w in $(xdotool search --pid "$pid" 2>/dev/null); do
    if xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' &&
       [ "$(xwininfo -id "$w" | awk '/Width:/ {print $2}')" -le 64 ]; then return 0; fi
  done
  return 1
}
# A window of the process whose caption names the file (and does not say it is locked).
caption_names() {
  local pid=$1 name=$2 w
  for w in $(xdotool search --pid "$pid" 2>/dev/null); do
    xprop -id "$w" WM_NAME _NET_WM_NAME 2>/dev/null | grep "$name" | grep -qv Locked && return 0
  done
  return 1
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# --- Quillock ---------------------------------------------------------------
area="$XDG_RUNTIME_DIR/Quillock_ShArea_34A0ACDF-7A61-11d3-B833-004F49049E83"
area_ready() { [ "$(od -An -tu1 -N1 "$area" 2>/dev/null | tr -d ' ')" = "1" ]; }
config="$work/config"
mkdir -p "$config/Tarnwick"
# Open the database at start (the INI store's typed values).
cat >"$config/Tarnwick/CurrentUser.ini" <<INI
[Software]
Tarnwick\\Quillock\\Settings\\DefFilePath=sz:$db
Tarnwick\\Quillock\\Settings\\AutoReadAtStart=dword:00000001
INI

printf 'database: 6000 logins, file %s bytes\n' "$db_size"
ours=()
for run in $(seq 1 "$runs"); do
  rm -f "$area" "$area.guard"
  start=$(now_ms)
  XDG_CONFIG_HOME="$config" "$bin/Quillock" >"$work/log" 2>&1 &
  pid=$!
  tray=0 open=0
  until [ "$tray" != 0 ] && [ "$open" != 0 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "Quillock exited early:"; cat "$work/log"; exit 1; }
    [ "$tray" != 0 ] || { area_ready && tray_icon_mapped "$pid" && tray=$(now_ms); } || true
    [ "$open" != 0 ] || { caption_names "$pid" Bench.pwd && open=$(now_ms); } || true
    sleep 0.005
  done
  ready=$(( (tray > open ? tray : open) - start ))
  rss=$(rss_kib "$pid")
  printf 'Quillock run %d: ready %d ms (tray icon %d ms, database open %d ms), resident %d KiB\n' \
    "$run" "$ready" $((tray - start)) $((open - start)) "$rss"
  ours+=("$ready $rss")
  XDG_CONFIG_HOME="$config" "$bin/Quillock" /u >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
done
q_ms=$(printf '%s\n' "${ours[@]}" | awk '{print $1}' | median)
q_rss=$(printf '%s\n' "${ours[@]}" | awk '{print $2}' | median)
printf 'Quillock median: ready %d ms, resident %d KiB\n' "$q_ms" "$q_rss"

# --- KeePassXC beside it -------------------------------------------------------
if ! command -v keepassxc >/dev/null || ! command -v keepassxc-cli >/dev/null; then
  echo "KeePassXC: not installed (keepassxc and keepassxc-cli), not measured"
  exit 0
fi
kdbx="$work/Bench.kdbx"
password="bench master password"
printf '%s\n%s\n' "$password" "$password" | keepassxc-cli import --set-password "$work/entries.xml" "$kdbx" >/dev/null 2>&1 ||
  { echo "KeePassXC: keepassxc-cli could not import the entries"; exit 1; }
# Its own settings: a tray icon, no single-instance hand-over to a running one, no update check.
kconfig="$work/kconfig"
mkdir -p "$kconfig/keepassxc"
cat >"$kconfig/keepassxc/keepassxc.ini" <<INI
[General]
SingleInstance=false
RememberLastDatabases=false
UpdateCheckMessageShown=true
[GUI]
ShowTrayIcon=true
MinimizeToTray=false
CheckForUpdates=false
INI
theirs=()
for run in $(seq 1 "$runs"); do
  start=$(now_ms)
  printf '%s\n' "$password" | XDG_CONFIG_HOME="$kconfig" keepassxc --pw-stdin "$kdbx" >"$work/klog" 2>&1 &
  pid=$!
  tray=0 open=0
  until [ "$tray" != 0 ] && [ "$open" != 0 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "keepassxc exited early:"; cat "$work/klog"; exit 1; }
    [ "$tray" != 0 ] || { tray_icon_mapped "$pid" && tray=$(now_ms); } || true
    [ "$open" != 0 ] || { caption_names "$pid" Bench && open=$(now_ms); } || true
    sleep 0.005
  done
  ready=$(( (tray > open ? tray : open) - start ))
  rss=$(rss_kib "$pid")
  printf 'KeePassXC run %d: ready %d ms (tray icon %d ms, database open %d ms), resident %d KiB\n' \
    "$run" "$ready" $((tray - start)) $((open - start)) "$rss"
  theirs+=("$ready $rss")
  kill "$pid" 2>/dev/null || true
  # A start that does not end in time is ended.
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
k_ms=$(printf '%s\n' "${theirs[@]}" | awk '{print $1}' | median)
k_rss=$(printf '%s\n' "${theirs[@]}" | awk '{print $2}' | median)
printf 'KeePassXC median: ready %d ms, resident %d KiB (includes its key derivation)\n' "$k_ms" "$k_rss"
awk -v q="$q_ms" -v k="$k_ms" 'BEGIN { if (k > 0) printf "Quillock / KeePassXC start time: %.2f\n", q / k }'
