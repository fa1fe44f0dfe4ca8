# Shared by the real-window test scripts (sourced, after set -u): a scratch
# folder, the program's output in $log, clean-up of the program ($pid) and
# the window manager ($wm), failing with the output shown, polling with a
# timeout, and starting a window manager as a desktop session has one.
work=$(mktemp -d)
log=$work/output
pid=""
wm=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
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

start_window_manager() {
  openbox >"$work/wm.log" 2>&1 &
  wm=$!
  patience=30 eventually sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "no window manager: $(cat "$work/wm.log")"
}
