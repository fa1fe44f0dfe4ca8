# Shared by the real-window test scripts (sourced, after set -u), which run
# on a virtual desktop (virtual_desktop.py): a scratch folder, the program's
# output in $log, clean-up of the program ($pid), failing with the output
# shown, and polling with a timeout.
work=$(mktemp -d)
log=$work/output
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# $fail_label, when set, names the case in the failure line.
fail() {
  echo "FAIL${fail_label:+ ($fail_label)}: $*"
  echo "--- program output:"
  cat "$log" 2>/dev/null
  exit 1
}

# Polls a command every 50 ms for at most $patience seconds (10 unless set).
patience=10
eventually() {
  for _ in $(seq $((patience * 20))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  return 1
}
