#!/usr/bin/env bash
# The program told to end from outside, after a game that won row 1 and a move of the window:
# SIGTERM, SIGINT and SIGHUP (what a session and the system send at log-off and shut-down), the
# main window destroyed from outside, the client killed at the X server (xkill) and the X server
# itself gone. Each ends the program and saves the moved window and the won row; a second
# signal during the shut-down changes nothing, and one with the About window open closes it too.
#   session_end.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1
desktop_start --wm openbox
desktop_need xkill
zorkun_prepare "$build"

# A fresh run: the window moved to (X, Y) and row 1 won, by the name in the file.
prepare() {
  zorkun_seed
  zorkun_start
  xdotool windowmove "$WID" "$1" "$2"
  sleep 0.5
  read -r MOVED_X MOVED_Y _ <<<"$(desktop_outer "$WID")"
  zorkun_win_row
}
saved() {  # saved HOW: the file holds the moved window and the won row, whole
  check "$1: the program ends" zorkun_wait_end 10
  check "  the moved window is saved" test "$(ini_value MeLeft)/$(ini_value MeTop)" = "$(twips "$MOVED_X")/$(twips "$MOVED_Y")"
  check "  and the won row" test "$(ini_value 'LiderName(1)')" = "Маша" -a "$(ini_value 'LiderRat(1)')" != -32000
  check "  in a whole file" test "$(grep -c $'\r$' "$INI")" = 33
}

for signal in TERM INT HUP; do
  prepare 160 120
  kill -s "$signal" "$GAME"
  saved "SIG$signal"
  check "  ended normally" test "$GAME_STATUS" = 0
done

prepare 200 140
kill -TERM "$GAME"
kill -TERM "$GAME"
saved "two SIGTERMs at once"
check "  ended normally" test "$GAME_STATUS" = 0

prepare 180 100
zorkun_about
kill -TERM "$GAME"
saved "SIGTERM with the About window open"

prepare 140 160
xdotool windowclose "$WID"  # destroys the native window, as a program from outside may
saved "the main window destroyed from outside"

prepare 120 90
xkill -id "$WID" >/dev/null
saved "the client killed at the X server"

prepare 220 130
desktop_kill_x
saved "the X server gone"
desktop_finish
