#!/usr/bin/env bash
# Real-window test, run on a virtual desktop (virtual_desktop.py): starts the
# test program, checks that the window keeps the size it grew to at once, checks
# its drawing on a screenshot (before and after its timer), checks that
# timers run while a menu is open, opens its dialog from the menu with the
# keyboard, checks that the dialog's texts fit their rectangles as laid out
# and its frame, closes it with Enter, checks the window icon and that the
# window cannot be sized or maximised, minimises and restores the window and
# quits through the menu. Waits poll with timeouts; nothing sleeps long.
set -u
program=$1
source "$(dirname "$0")/desktop_session.sh"

said() { grep -qx "$1" "$log"; }

pixel() {
  convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}' | tr a-f A-F
}

# The colour at a point of the client area, on a fresh screenshot.
shows() {
  import -window root "$work/shot.png" && [ "$(pixel $((left + $1)) $((top + $2)))" = "$3" ]
}

"$program" >"$log" 2>&1 &
pid=$!
window=$(timeout 20 xdotool search --sync --name '^E2E Window$' | head -n 1)
[ -n "$window" ] || fail "the window did not appear"

# The FLTK window is the menu bar (20 pixels) and the client area below it.
geometry=$(xwininfo -id "$window")
left=$(echo "$geometry" | awk '/Absolute upper-left X/ {print $4}')
top=$(( $(echo "$geometry" | awk '/Absolute upper-left Y/ {print $4}') + 20 ))

eventually said timer || fail "the timer did not fire"
# The window grew at once; no late report of its first size may undo that,
# on the screen or in the program's client size.
sleep 1.5
sed -n "/^grown$/,\$p" "$log" | grep -q "^size 180x100$" && fail "the window was given back its first size"
[ "$(xwininfo -id "$window" | awk '/Width:/ {print $2}')" = 240 ] || fail "the X window is not 240 wide"
eventually shows 40 40 '#00FF00' || fail "the timer's green square is not on the screen"
shows 10 100 '#FF0000' || fail "the left half is not red: $(pixel $((left + 10)) $((top + 100)))"
shows 200 50 '#0000FF' || fail "the right half is not blue: $(pixel $((left + 200)) $((top + 50)))"
shows 239 159 '#0000FF' || fail "the client area is not 240 x 160"

# An open menu holds up no timer, as the platform's menu loop dispatches them.
ticks() { grep -c '^tick$' "$log"; }
xdotool key --delay 100 alt+f
sleep 0.3
before=$(ticks)
sleep 1
during=$(( $(ticks) - before ))
xdotool key Escape
[ "$during" -ge 3 ] || fail "timers stopped while the menu was open: $during ticks in a second"

xdotool key --delay 100 alt+f d
timeout 20 xdotool search --sync --name '^E2E Dialog$' >/dev/null || fail "the dialog did not open from the menu"
eventually said dialog-open || fail "the dialog was not initialised"
# Its texts as the template laid them out (dialog units at 6 x 13 base units):
# one line each, nothing clipped; the long one on two lines.
dialog=$(xdotool search --name '^E2E Dialog$' | head -n 1)
sleep 0.3
import -window "$dialog" "$work/dialog.png"
# The bounding box of the dark pixels in a rectangle: width height right bottom.
ink() {
  convert "$work/dialog.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -threshold 50% -negate -format '%@' info: |
    awk -F'[x+]' '{print $1, $2, $1 + $3, $2 + $4}'
}
read -r name_w _ _ _ <<<"$(ink 8 13 45 13)"
read -r planes_w planes_h _ _ <<<"$(ink 8 49 53 13)"
read -r _ _ pixel_right _ <<<"$(ink 8 73 53 13)"
read -r _ zsc_h _ zsc_bottom <<<"$(ink 90 49 60 39)"
[ "$planes_w" -gt "$name_w" ] || fail "\"Bit planes\" lost words to a second line: ${planes_w} pixels wide"
[ "$pixel_right" -le 48 ] || fail "\"Bits/pixel\" is clipped at its right edge"
[ "$zsc_h" -gt $((planes_h * 3 / 2)) ] || fail "\"ZSC Output File\" is not on two lines: ${zsc_h} pixels high"
[ "$zsc_bottom" -le 36 ] || fail "\"ZSC Output File\" is clipped"
# A dialog with a system menu and no minimise or maximise box: moves and closes.
hints() { xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.* = //'; }
[ "$(hints "$dialog")" = "0x3, 0x24, 0x1a, 0x0, 0x0" ] || fail "the dialog's frame hints are $(hints "$dialog")"
xdotool key Return
eventually said "dialog-closed 1" || fail "Enter did not close the dialog with its default button"
eventually sh -c "! xdotool search --name '^E2E Dialog\$'" || fail "the dialog window stayed"

xprop -id "$window" _NET_WM_ICON | head -n 1 | grep -q 'Icon (16 x 16)' || fail "the window has not got its icon"

# No sizing frame and no maximise box: the frame hints say so after the window
# grew, the window manager sizes it no more, and a double click on the title
# does not maximise it.
[ "$(hints "$window")" = "0x3, 0x2c, 0x3a, 0x0, 0x0" ] || fail "the window's frame hints are $(hints "$window")"
width() { xwininfo -id "$window" | awk '/Width:/ {print $2}'; }
xdotool windowsize "$window" 400 300
sleep 0.5
[ "$(width)" = 240 ] || fail "the window manager sized the window to $(width)"
xdotool mousemove $((left + 60)) $((top - 30)) click --repeat 2 --delay 80 1
sleep 0.5
[ "$(width)" = 240 ] || fail "a double click on the title maximised the window to $(width)"

xdotool windowminimize "$window"
eventually said minimised || fail "minimising did not make the window iconic"
iconic() { xprop -id "$window" WM_STATE | grep -q 'window state: Iconic'; }
eventually iconic || fail "the window did not stay minimised"
said restored && fail "the window restored itself"
xdotool windowactivate "$window"
eventually said restored || fail "activating did not restore the window"
eventually shows 40 40 '#00FF00' || fail "the restored window does not show its drawing"

xdotool key --delay 100 alt+f x
eventually sh -c "! kill -0 $pid" || fail "Exit did not end the program"
wait "$pid"
status=$?
pid=""
[ $status -eq 0 ] || fail "exit code $status"
said ended || fail "the message loop did not end"
echo "e2e window test passed"
