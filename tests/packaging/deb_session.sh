#!/usr/bin/env bash
# Inside the private session of deb_test.sh: the installed package is used
# from /usr/bin and its menu entry, then removed.
set -euo pipefail
. "$(dirname "$0")/dpkg_retry.sh"
fail() { echo "deb_session: FAILED: $*" >&2; exit 1; }
vault="$HOME/vault.pwd"
cli=/usr/bin/quillock-cli

printf 'pw123\n' | "$cli" create "$vault" --password-stdin
printf 'pw123\nsecret\n' | "$cli" add-app "$vault" Mail --user ann --password-stdin
listing=$(printf 'pw123\n' | "$cli" ls "$vault" --password-stdin)
[[ "$listing" == *Mail*ann* ]] || fail "quillock-cli ls: $listing"

# The program from its menu entry; ours is the one that runs with this session's HOME.
gio launch /usr/share/applications/com.tarnwick.Quillock.desktop
ours() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = /usr/lib/quillock/Quillock ] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "HOME=$HOME" && { echo "${p#/proc/}"; return; }
  done
  return 0
}
alive() { [ -r "/proc/$1/stat" ] && ! awk '{ exit !($3 == "Z" || $3 == "X") }' "/proc/$1/stat"; }
pid=""
for _ in $(seq 1 300); do pid=$(ours); [ -n "$pid" ] && break; sleep 0.1; done
[ -n "$pid" ] || fail "Quillock did not start from its desktop entry"

# Its tray icon: a small viewable window of that process that the window manager does not manage.
tray_icon() {
  local managed w
  managed=$(xprop -root _NET_CLIENT_LIST)
  for w in $(xdotool search --pid "$pid" 2>/dev/null); do
    [[ "$managed" == *"$(printf '0x%x' "$w")"* ]] && continue
    info=$(xwininfo -id "$w" 2>/dev/null) || continue
    width=$(awk '/Width:/ { print $2 }' <<<"$info"); height=$(awk '/Height:/ { print $2 }' <<<"$info")
    if grep -q "IsViewable" <<<"$info" && [ "$width" -le 64 ] && [ "$height" -le 64 ] && [ "$width" -gt 1 ]; then
      echo "$w"; return
    fi
  done
  return 0
}
icon=""
for _ in $(seq 1 300); do icon=$(tray_icon); [ -n "$icon" ] && break; alive "$pid" || break; sleep 0.1; done
[ -n "$icon" ] || fail "no tray icon"

# Asked to quit: /u reports that the running copy has ended.
status=0
/usr/bin/quillock /u || status=$?
[ "$status" -eq 4 ] || fail "/u gave $status"
for _ in $(seq 1 100); do alive "$pid" || break; sleep 0.1; done
! alive "$pid" || fail "Quillock still runs"

dpkg_retry dpkg -r quillock
for f in /usr/lib/quillock /usr/bin/quillock /usr/bin/quillock-cli /usr/share/applications/com.tarnwick.Quillock.desktop \
         /usr/share/icons/hicolor/48x48/apps/quillock.png /usr/share/metainfo/com.tarnwick.Quillock.metainfo.xml; do
  [ ! -e "$f" ] || fail "$f left behind"
done
[ -s "$vault" ] || fail "the user's database is gone"
dpkg_retry dpkg --purge quillock  # and no record of it in dpkg's database either
echo "deb_session: passed"
