#!/usr/bin/env bash
# The Debian package as a user meets it: built from a build to ship, installed
# with dpkg -i, quillock-cli run from /usr/bin, the program started from its
# menu entry until its tray icon shows, asked to quit with /u, and the package
# removed with dpkg -r, leaving nothing but the user's database.
#
# Installs into the running system, so it needs root; it waits for any other
# run of itself, and skips when a quillock package is installed already (that
# one is not ours to replace or remove).
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -ne 0 ]; then
  echo "deb_test: skipped (installing a package needs root)"
  exit 0
fi
exec 8>/var/lock/quillock-deb-test.lock
flock 8
if dpkg-query -W -f='${Status}' quillock 2>/dev/null | grep -Eq "ok (installed|unpacked|half-installed|half-configured)"; then
  echo "deb_test: skipped (a quillock package is installed already)"
  exit 0
fi

deb=$(scripts/package-deb.sh)
echo "deb_test: $deb"
fail() { echo "deb_test: FAILED: $*" >&2; exit 1; }

# What the package declares.
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libgcrypt20* ]] || fail "dependencies: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = "chromium, xdg-utils" ] || fail "recommends"

. tests/packaging/dpkg_retry.sh

installed=0
cleanup() { if [ "$installed" = 1 ] && dpkg-query -W -f='${Status}' quillock 2>/dev/null | grep -q "ok installed"; then dpkg_retry dpkg --purge quillock; fi; }
trap cleanup EXIT
dpkg_retry dpkg -i "$deb"
installed=1

for f in /usr/lib/quillock/Quillock /usr/lib/quillock/quillock-cli /usr/lib/quillock/libQkoRscEN.so \
         /usr/lib/quillock/libhookmod.so /usr/lib/quillock/libwinexe.so \
         /usr/share/icons/hicolor/scalable/apps/quillock.svg /usr/share/icons/hicolor/48x48/apps/quillock.png \
         /usr/share/metainfo/com.tarnwick.Quillock.metainfo.xml; do
  [ -f "$f" ] || fail "missing $f"
done
[ "$(readlink /usr/bin/quillock)" = ../lib/quillock/Quillock ] || fail "/usr/bin/quillock"
[ "$(readlink /usr/bin/quillock-cli)" = ../lib/quillock/quillock-cli ] || fail "/usr/bin/quillock-cli"
file /usr/share/icons/hicolor/48x48/apps/quillock.png | grep -q "PNG image data, 48 x 48" || fail "48 px icon"
desktop-file-validate /usr/share/applications/com.tarnwick.Quillock.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/com.tarnwick.Quillock.metainfo.xml >/dev/null || fail "metainfo"

# Using it, then removing it, inside a private session.
tests/harness/with-session.sh tests/packaging/deb_session.sh || fail "session"
installed=0
echo "deb_test: passed"
