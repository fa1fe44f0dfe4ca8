#!/usr/bin/env bash
# Real-window tests of tessary's dialog, run on a virtual desktop
# (virtual_desktop.py): CASE is one of
#   three_arguments  tessary SOURCE OUTPUT 0.1 converts and closes by itself
#   two_arguments    the dialog waits; a click on Convert converts with 0.05
#   cancel           a click on Cancel stops a large conversion
#   terminal         three arguments typed in a terminal: the result and any
#                    error are told there too, and the exit status is the
#                    conversion's
#   four_arguments   the dialog opens with the first three filled in and
#                    waits for Convert
# Exits 77 (skipped) when tessary has no desktop backend. Waits poll with
# timeouts; nothing sleeps long.
set -u
case_name=$1
tessary=$2
[ "${3:-}" = "no-desktop" ] && { echo "no desktop backend compiled in: skipped"; exit 77; }

fail_label=$case_name
source "$(dirname "$0")/desktop_session.sh"

running() { kill -0 "$pid" 2>/dev/null; }
ended() { ! running; }

# Starts tessary with the arguments in the background, output in $log.
start() {
  "$tessary" "$@" >"$log" 2>&1 &
  pid=$!
}

# Waits for the program's end and returns its exit status.
finish() {
  patience=${1:-20} eventually ended || fail "the program did not end"
  wait "$pid"
  local status=$?
  pid=""
  return $status
}

dialog=""
find_dialog() {
  dialog=$(xdotool search --onlyvisible --name '^DXF to ZSC Converter$' 2>/dev/null | head -n 1)
  [ -n "$dialog" ]
}
wait_for_dialog() { patience=20 eventually find_dialog || fail "the converter window did not appear"; find_dialog; }

# The centre of a control, from its place in dialog units (4 x 8 units are
# 6 x 13 pixels, as the platform lays dialogs out).
click() {
  local x=$(( (($1 + $3 / 2) * 6 + 2) / 4 )) y=$(( (($2 + $4 / 2) * 13 + 4) / 8 ))
  xdotool mousemove --window "$dialog" "$x" "$y" click 1
}
click_convert() { click 3 93 36 15; }
click_cancel() { click 74 93 36 15; }
click_exit() { click 150 93 36 15; }

# A small drawing: a line, a circle and an entity without a converter.
write_drawing() {
  printf '  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n10\n 20\n20\n 30\n0\n 11\n30\n 21\n40\n 31\n0\n  0\nCIRCLE\n 10\n5\n 20\n5\n 30\n0\n 40\n10\n  0\nTEXT\n  1\nhello\n  0\nENDSEC\n  0\nEOF\n' >"$1"
}

# count LINE entities, the n-th from (n.5, n.25, 0) to (n, 1, 0).
write_lines() {
  awk -v count="$2" 'BEGIN {
    print "  0\nSECTION\n  2\nENTITIES"
    for (i = 0; i < count; i++) printf "  0\nLINE\n  8\n0\n 10\n%d.5\n 20\n%d.25\n 30\n0\n 11\n%d\n 21\n1\n 31\n0\n", i, i, i
    print "  0\nENDSEC\n  0\nEOF" }' >"$1"
}

source=$work/drawing.dxf
output=$work/drawing.zsc
case "$case_name" in
three_arguments)
  write_drawing "$source"
  "$tessary" --batch "$source" "$work/expected.zsc" 0.1 >/dev/null || fail "the batch run failed"
  start "$source" "$output" 0.1
  finish || fail "exit status $? after converting"
  [ -s "$log" ] && fail "the window run printed what only the batch run prints"
  cmp -s "$output" "$work/expected.zsc" || fail "the output differs from the batch run's: $(diff "$output" "$work/expected.zsc" | head)"
  grep -qx '1 2 0 ( p0 )' "$output" && grep -qx '3 4 0 ( p1 )' "$output" || fail "the line is not scaled by 0.1"
  start "$work/missing.dxf" "$work/other.zsc" 0.1
  finish && fail "a failed conversion ended with status 0"
  ;;
two_arguments)
  write_drawing "$source"
  "$tessary" --batch "$source" "$work/expected.zsc" 0.05 >/dev/null || fail "the batch run failed"
  start "$source" "$output"
  wait_for_dialog
  sleep 0.3
  [ -e "$output" ] && fail "the conversion started by itself"
  click_convert
  patience=20 eventually cmp -s "$output" "$work/expected.zsc" ||
    fail "Convert did not convert both paths with the scale 0.05: $(diff "$output" "$work/expected.zsc" 2>&1 | head)"
  running || fail "the window closed after converting"
  click_exit
  finish || fail "exit status $? after Exit"
  ;;
cancel)
  lines=3000000
  write_lines "$source" $lines
  start "$source" "$output" 0.05
  wait_for_dialog
  # Cancel is live only while the conversion runs: click until it ends.
  for _ in $(seq 400); do
    running || break
    click_cancel
    sleep 0.05
  done
  finish 60
  status=$?
  [ $status -eq 130 ] || fail "exit status $status, not 130 for a cancelled conversion"
  [ -f "$output" ] || fail "what was written before Cancel is lost"
  written=$(grep -cx 'C_LINE' "$output")
  [ "$written" -gt 0 ] && [ "$written" -lt $lines ] || fail "$written of $lines lines written: Cancel did not stop the conversion"
  [ "$(tail -n 1 "$output")" = "DROP" ] || fail "the last primitive written is not whole"
  echo "cancelled after $written of $lines lines"
  ;;
terminal)
  write_drawing "$source"
  script -qec "$tessary $source $output 0.1" /dev/null >"$work/terminal.log" 2>&1 || fail "exit status $? after converting"
  tr -d '\r' <"$work/terminal.log" | grep -qx '3 primitives converted' ||
    fail "the terminal was not told the result: $(cat "$work/terminal.log")"
  [ -s "$output" ] || fail "nothing was converted"
  script -qec "$tessary $work/missing.dxf $work/other.zsc 0.1" /dev/null >"$work/terminal.log" 2>&1
  status=$?
  [ $status -eq 1 ] || fail "exit status $status, not 1, for a missing source"
  tr -d '\r' <"$work/terminal.log" | grep -qx "tessary: $work/missing.dxf: No such file or directory" ||
    fail "the terminal was not told the error: $(cat "$work/terminal.log")"
  # Without a terminal nothing is printed, as before.
  start "$source" "$output" 0.1
  finish || fail "exit status $? without a terminal"
  [ -s "$log" ] && fail "printed without a terminal: $(cat "$log")"
  ;;
four_arguments)
  write_drawing "$source"
  "$tessary" --batch "$source" "$work/expected.zsc" 0.1 >/dev/null || fail "the batch run failed"
  start "$source" "$output" 0.1 extra
  wait_for_dialog
  sleep 0.3
  [ -e "$output" ] && fail "the conversion started by itself"
  click_convert
  patience=20 eventually cmp -s "$output" "$work/expected.zsc" ||
    fail "Convert did not use the three arguments: $(diff "$output" "$work/expected.zsc" 2>&1 | head)"
  click_exit
  finish || fail "exit status $? after Exit"
  ;;
*) fail "unknown case" ;;
esac
echo "e2e converter $case_name passed"
