#!/usr/bin/env bash
# The shipped binaries are linked with immediate binding and read-only
# relocations; optimised builds also carry stack canaries and checked calls.
# Usage: binary_flags_test.sh BIN_DIR OPTIMISED(0|1)
set -u
bin=$1 optimised=$2 failed=0
for f in "$bin/Quillock" "$bin/quillock-cli" "$bin"/libwinexe.so "$bin"/libhookmod.so "$bin"/libQkoRscEN.so; do
  [ -e "$f" ] || { echo "missing $f"; failed=1; continue; }
  readelf -dW "$f" | grep -Eq 'BIND_NOW|FLAGS.*\bNOW\b' || { echo "$f: not linked with -z now"; failed=1; }
  readelf -lW "$f" | grep -q GNU_RELRO || { echo "$f: no RELRO segment"; failed=1; }
  if [ "$optimised" = 1 ]; then
    readelf -sW --dyn-syms "$f" | grep -q '__stack_chk_fail' || { echo "$f: no stack protector"; failed=1; }
  fi
done
if [ "$optimised" = 1 ]; then
  readelf -sW --dyn-syms "$bin/quillock-cli" | grep -Eq '__[a-z]+_chk@' || { echo "quillock-cli: no fortified calls"; failed=1; }
fi
exit $failed
