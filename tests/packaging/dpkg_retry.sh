# dpkg_retry COMMAND...: dpkg refuses to run while another dpkg or apt holds
# its lock; wait for it (up to two minutes) instead of failing.
dpkg_retry() {
  local out
  for _ in $(seq 1 60); do
    if out=$("$@" 2>&1); then return 0; fi
    grep -q "lock" <<<"$out" || { echo "$out" >&2; return 1; }
    sleep 2
  done
  echo "$out" >&2
  return 1
}
