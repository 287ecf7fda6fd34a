#!/usr/bin/env bash
# Runs one command inside a private desktop session and tears it down after:
# a private HOME and XDG folders, a session bus, Xvfb on a display of its own
# choosing (-displayfd, so parallel runs never collide), openbox, the
# accessibility bus and a tray host. Temporary files go to the private folder
# too, so whatever a test or a browser leaves behind goes with it. The
# command's exit status is returned.
#
# Usage: with-session.sh COMMAND [ARGS...]
# Environment: QK_SESSION_KEEP=1 keeps the private folder for inspection;
# QK_SESSION_NO_TRAY=1 starts no tray host.
set -euo pipefail

if [ -z "${QK_IN_BUS:-}" ]; then
  root=$(mktemp -d "${TMPDIR:-/tmp}/qk-session.XXXXXX")
  chmod 700 "$root"
  mkdir -p "$root/home" "$root/runtime" "$root/config" "$root/data" "$root/cache" "$root/tmp"
  chmod 700 "$root/runtime"
  # The test's own settings (QK_*) and sanitizer options pass through; nothing else of the caller's
  # environment does.
  passthrough=()
  while IFS='=' read -r name _; do
    case "$name" in QK_*|ASAN_OPTIONS|UBSAN_OPTIONS|LSAN_OPTIONS|GTEST_*) passthrough+=("$name=${!name}") ;; esac
  done < <(env)
  status=0
  env -i "${passthrough[@]}" PATH="$PATH" LANG=C.UTF-8 TERM="${TERM:-dumb}" \
    HOME="$root/home" XDG_RUNTIME_DIR="$root/runtime" XDG_CONFIG_HOME="$root/config" \
    XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache" QK_SESSION_ROOT="$root" \
    TMPDIR="$root/tmp" \
    QK_IN_BUS=1 \
    dbus-run-session -- "$0" "$@" || status=$?
  [ -n "${QK_SESSION_KEEP:-}" ] || rm -rf "$root"
  exit "$status"
fi

pids=()
cleanup() {
  for ((i=${#pids[@]}-1; i>=0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor we give it.
fifo="$QK_SESSION_ROOT/displayfd"
mkfifo "$fifo"
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$fifo" >"$QK_SESSION_ROOT/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 display <"$fifo" || { echo "Xvfb did not start" >&2; cat "$QK_SESSION_ROOT/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

openbox --sm-disable >"$QK_SESSION_ROOT/openbox.log" 2>&1 &
pids+=($!)
# Benchmarks measure the window manager's CPU time.
export QK_WM_PID=$!

# Accessibility bus: applications find it through the session bus.
for launcher in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  if [ -x "$launcher" ]; then
    "$launcher" --launch-immediately >"$QK_SESSION_ROOT/atspi.log" 2>&1 &
    pids+=($!)
    break
  fi
done
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 QT_QPA_PLATFORM=xcb

# Tray host (XEmbed system tray); QK_SESSION_NO_TRAY=1 leaves it out, for a desktop without one.
if [ -z "${QK_SESSION_NO_TRAY:-}" ] && command -v trayer >/dev/null; then
  trayer --edge top --align right --widthtype pixel --width 200 --height 24 >"$QK_SESSION_ROOT/trayer.log" 2>&1 &
  pids+=($!)
  tray=1
fi

# Wait until the window manager owns the screen.
for _ in $(seq 1 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  sleep 0.05
done

# A program started before the tray host owns the tray finds none (and shows
# its window instead of an icon): the command runs only once it does.
if [ -n "${tray:-}" ]; then
  "$(dirname "$0")/wait-for-tray.py" || { cat "$QK_SESSION_ROOT/trayer.log" >&2; exit 1; }
fi

status=0
"$@" || status=$?
exit "$status"
