#!/usr/bin/env bash
# The About window under a real window manager: on four fresh starts, opened at once, its client
# area is 313 x 184 px (4695 x 2760 twips at 96 DPI) whatever the frame, and it is centred on the
# main window. Minimised by the window manager it does not leave the game frozen behind it; the
# frame's close request acts as its OK button.
#   about_window.sh BUILD_DIR openbox|twm
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 wm=$2
desktop_start --wm "$wm"
zorkun_prepare "$build"

centre() { awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'; }
near() {  # near "X Y" "X Y": within 2 px, the rounding of two halves
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, p); split(b, q); exit !((p[1]-q[1])^2 <= 4 && (p[2]-q[2])^2 <= 4) }'
}
about_open() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

for run in 1 2 3 4; do
  zorkun_seed
  SETTLE=0 zorkun_start
  zorkun_about || { check "run $run: the About window opens" false; break; }
  size=$(desktop_client_size "$ABOUT") at=$(desktop_outer "$ABOUT" | centre) main=$(desktop_outer "$WID" | centre)
  check "run $run: the client area is 313x184 ($size)" test "$size" = 313x184
  check "run $run: centred on the main window (at $at, the main window's centre $main)" near "$at" "$main"
  [ "$run" = 1 ] && desktop_shot "$DESKTOP_DIR/about-$wm.png"
  xdotool key Return
  check "run $run: OK closes it" desktop_wait_gone "$ABOUT"
  zorkun_menu Up Return  # "Выход"
  check "run $run: the program ends" zorkun_wait_end
done

# Minimised by the window manager: the About window comes back at once, so the game is not left
# waiting on a window no one can see.
zorkun_start
zorkun_about
xdotool windowminimize "$ABOUT"
sleep 1
check "a minimised About window comes back" about_open "$ABOUT"
check "  with its client area whole" test "$(desktop_client_size "$ABOUT")" = 313x184
xdotool key Return
check "  and its OK button still closes it" desktop_wait_gone "$ABOUT"

# The frame's close request: the About window goes as with OK, the main window takes presses again.
if [ -n "${ZORKUN_WM_ASK:-}" ]; then
  zorkun_about
  "$ZORKUN_WM_ASK" close "$ABOUT"
  check "the frame's close request closes the About window" desktop_wait_gone "$ABOUT"
  zorkun_about
  check "  and the game takes presses again: the menu opens it anew" about_open "$ABOUT"
  xdotool key Return
  desktop_wait_gone "$ABOUT"
fi
zorkun_menu Up Return
check "the program ends" zorkun_wait_end
check "  normally" test "$GAME_STATUS" = 0
desktop_finish
