#!/usr/bin/env bash
# One copy per settings file: a second start on the same file brings the running copy's window
# back to the front and ends without touching the file, so the first copy's results are saved
# whole; a copy under another name keeps a file of its own; a killed copy's lock is taken over.
#   single_instance.sh BUILD_DIR
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1
desktop_start --wm openbox
zorkun_prepare "$build"

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_viewable() {
  for _ in $(seq 100); do viewable "$1" && return 0; sleep 0.05; done
  return 1
}
listing() { (cd "$GAME_DIR" && ls -l --time-style=+%s.%N | tail -n +2 | grep -v output.log); }

zorkun_seed
zorkun_start
first=$GAME main=$WID
xdotool windowminimize "$main"
check "the first copy's window is minimised" desktop_wait_gone "$main"
cp "$INI" "$DESKTOP_DIR/before.INI"
listing >"$DESKTOP_DIR/before.ls"

(cd "$GAME_DIR" && exec timeout 20 ./zorkun50) >"$DESKTOP_DIR/second.log" 2>&1
status=$?
check "a second start on the same file ends by itself, with status 0" test "$status" = 0
check "it says that a copy runs already" grep -q "is in use by a copy already running; its window is brought" \
  "$DESKTOP_DIR/second.log"
check "it touched nothing in the program's folder" cmp -s <(listing) "$DESKTOP_DIR/before.ls"
check "the running copy's window is back on the screen" wait_viewable "$main"
check "and it is the active window" test "$(xdotool getactivewindow 2>/dev/null)" = "$main"

# Another name is another settings file: that copy runs beside the first.
cp "$GAME_DIR/zorkun50" "$GAME_DIR/tir"
(cd "$GAME_DIR" && exec ./tir) >"$DESKTOP_DIR/tir.log" 2>&1 &
tir=$!
desktop_track "$tir"
check "a copy under another name opens its own window" desktop_wait_window "$tir" '^Зоркун'
check "and writes its own file" test -f "$GAME_DIR/TIR.INI"
kill "$tir"

# The first copy's own results reach the file whole.
GAME=$first WID=$main
zorkun_win_row
xdotool key alt+F4  # the window manager's close, with the won row's table still shown
check "the first copy ends" zorkun_wait_end
check "its won row is saved" test "$(ini_value 'LiderRat(1)')" != "-32000"
check "under its player's name" ini_has "LiderName(1)=Маша"

# A copy killed outright leaves its lock file behind: the next start takes it over.
zorkun_start
kill -KILL "$GAME"
wait "$GAME" 2>/dev/null
check "the killed copy's lock file is still there" test -f "$INI.lock"
zorkun_start
check "a start after a killed copy opens its window" test -n "$WID"
zorkun_menu Up Return
check "and ends normally" zorkun_wait_end
desktop_finish
