#!/usr/bin/env bash
# The settings file with the real program on a private X server: a first start writes the
# file at once; a restart opens the window where it was closed, with the same options, kind,
# name and table; the About window opens from the menu and closes with Esc.
#   tests/xvfb/settings_restart.sh BUILD_DIR [SCREENSHOT_DIR]
# Needs xvfb and xdotool (and imagemagick for the screenshots, taken only when a folder is
# given). Exits 1 when a check fails, 77 (skipped) when a tool is missing.
set -u
build=${1:?usage: settings_restart.sh BUILD_DIR [SCREENSHOT_DIR]}
shots=${2:-}
for t in Xvfb xdotool iconv cmp ${shots:+import}; do command -v "$t" >/dev/null || { echo "missing: $t"; exit 77; }; done
[ -x "$build/zorkun50" ] || { echo "no program at $build/zorkun50"; exit 2; }
# A screenshot of the whole screen, when a folder for them was given.
screenshot() { [ -z "$shots" ] || { sleep 0.5 && import -window root "$shots/$1.png"; }; }

dir=$(mktemp -d)
cp "$build/zorkun50" "$build"/*.WAV "$dir/"
ini="$dir/ZORKUN50.INI"
failed=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
trap '{ kill $game $xvfb; wait; } 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$dir/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$dir/display")" XDG_RUNTIME_DIR="$dir/xdg" XDG_CONFIG_HOME="$dir/config"
mkdir -m 700 "$XDG_RUNTIME_DIR"

start() {
  (cd "$dir" && exec ./zorkun50) >>"$dir/output.log" 2>&1 &
  game=$!
  WID=""
  for _ in $(seq 100); do
    WID=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || { echo "no window; output:"; cat "$dir/output.log"; exit 1; }
  waitFor settled
}
# Waits up to 10 s for a command to succeed.
waitFor() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.05; done
  return 1
}
# The program's windows on the screen, one id a line.
shown() { xdotool search --onlyvisible --pid "$game" 2>/dev/null | sort; }
gone() { ! shown | grep -qx "$1"; }
# The main window now: switching the on-top option makes the toolkit create a new X window.
refresh() { WID=$(xdotool search --onlyvisible --pid "$game" --name '^Зоркун' 2>/dev/null | head -n 1); }
# Opens the game menu at a point of the window and picks an item by keys: Down from the top,
# Up from the bottom (where "Выход" is last and "О Программе..." before it).
menu() {
  refresh
  local before popup
  before=$(shown)
  popupShown() { popup=$(comm -13 <(echo "$before") <(shown) | head -n 1); [ -n "$popup" ]; }
  xdotool mousemove --window "$WID" 300 350 click 3
  waitFor popupShown || { echo "FAILED: no menu"; failed=1; return; }
  xdotool key "$@"
  waitFor gone "$popup"
}
stop() {
  menu Up Return  # "Выход"
  for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  check "the program has ended" bash -c "! kill -0 $game 2>/dev/null"
}
geometry() {
  refresh
  xdotool getwindowgeometry "$WID" 2>/dev/null | tr -d ' ' | grep -E 'Position|Geometry' | sed 's/(.*//' | tr '\n' ' '
}
# The main window has kept its place and size for a moment: the program has settled.
settled() {
  local before
  before=$(geometry)
  sleep 0.2
  [ -n "$before" ] && [ "$before" = "$(geometry)" ]
}
# A line of the file, its CR taken off, in UTF-8.
line() { iconv -f CP1251 -t UTF-8 "$ini" | tr -d '\r' | grep -x -- "$1" >/dev/null; }

# First start: no file, the defaults are written before anything is done.
start
check "the first start writes the file at once" test -f "$ini"
check "33 lines, each ending in CR LF" test "$(grep -c $'\r$' "$ini")" = 33 -a "$(wc -l <"$ini")" = 33
check "the version line" line "Application=ZORKUN50 V2.3"
check "centred 8000 x 6000" line "MeLeft=3680"
screenshot first-start
stop

# A file with a name and a table of its own; then the user moves and sizes the window, turns
# the on-top option off and picks 50 targets.
{
  printf '[General]\r\nApplication=ZORKUN50 V2.3\r\nMeLeft=3680\r\nMeTop=2760\r\nMeWidth=8000\r\nMeHeight=6000\r\n'
  printf 'MeWindowState=0\r\nGameForvard=-1\r\nGameSound=-1\r\nGameType=2\r\nCurName=\xcc\xe0\xf8\xe0\r\n\r\n[Liders]\r\n'
  printf 'LiderName(1)=\xcc\xe0\xf8\xe0\r\nLiderRat(1)=900\r\n'
  for i in 2 3 4 5 6 7 8 9 10; do printf 'LiderName(%d)=\xc7\xee\xf0\xea\xf3\xed\r\nLiderRat(%d)=%d\r\n' $i $i $((110 - i)); done
} >"$ini"
cp "$ini" "$dir/seeded.INI"
start
check "a file this version reads is not rewritten at start-up" cmp -s "$ini" "$dir/seeded.INI"
refresh
# Moved and sized again until it stays: a busy machine may still be placing the new window.
placed() {
  xdotool windowmove "$WID" 100 80 windowsize "$WID" 700 500
  waitFor settled && [ "$(geometry)" = "Position:100,80 Geometry:700x500 " ]
}
check "the window is moved and sized" waitFor placed
menu Down Down Down Down Return        # "50 мишеней"
menu Down Down Down Down Down Down Return  # "Поверх остальных окон"
sleep 0.5  # the window is made again without the on-top flag
closed=$(geometry)
echo "closed at: $closed"
stop
check "the placement is written in twips" line "MeLeft=1500"
check "  top" line "MeTop=1200"
check "  width" line "MeWidth=10500"
check "  height" line "MeHeight=7500"
check "the on-top option off" line "GameForvard=0"
check "the kind 50 targets" line "GameType=1"
check "the player's name" line "CurName=Маша"
check "the table's first row" line "LiderName(1)=Маша"
check "  its rating" line "LiderRat(1)=900"
check "the last row" line "LiderRat(10)=100"

# The restart: the window where it was closed, with the options, kind, name and table.
cp "$ini" "$dir/closed.INI"
start
check "the window opens where it was closed" test "$(geometry)" = "$closed"
refresh
check "the caption names the kind" test "$(xdotool getwindowname "$WID")" = "Зоркун 50 мишеней"
menu Down Down Down Down Down Return  # "Таблица лидеров"
screenshot restart-leaderboard
xdotool mousemove --window "$WID" 350 360 click 1  # its OK button, centred in the 700 x 500 window

# The About window, from the menu; Esc closes it.
menu Up Up Return  # "О Программе..."
aboutShown() { about=$(xdotool search --onlyvisible --name 'О Программе "Зоркун 50"' | head -n 1); [ -n "$about" ]; }
check "the About window is open" waitFor aboutShown
screenshot about
xdotool key Escape  # to the focused window, the About window
aboutGone() { ! xdotool search --onlyvisible --name 'О Программе "Зоркун 50"' >/dev/null; }
check "Esc closes it" waitFor aboutGone
stop
check "a run without changes writes the same file" cmp -s "$ini" "$dir/closed.INI"

[ -z "$shots" ] || echo "screenshots in $shots"
if [ "$failed" = 0 ]; then rm -rf "$dir"; else echo "the program's folder is kept in $dir"; fi
exit $failed
