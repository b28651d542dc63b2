#!/usr/bin/env bash
# The real zorkun50.exe under wine on a private X server with openbox, from a folder with
# Cyrillic letters in its name: the window at its default size and place, a right press opens
# the game menu, the About window opened and closed, a 50-shot game played to its end, and
# shut-down writing the settings file byte for byte.
#   tests/windows/smoke.sh BUILD-DIR
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../desktop/desktop_env.sh"
desktop_need wine import convert iconv
desktop_start --wm openbox --screen 1024x768

folder="$DESKTOP_DIR/Игры/Зоркун 50"
mkdir -p "$folder"
cp "$build/zorkun50.exe" "$build"/?.WAV "$folder/"
ini="$folder/ZORKUN50.INI"

# The first visible window whose caption matches, in FOUND; empty after TENTHS tenths of a second.
find_window() {
  FOUND=""
  for _ in $(seq "$2"); do
    FOUND=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$FOUND" ] && return
    sleep 0.1
  done
}

start_game() {
  (cd "$folder" && exec "$here/wine-run" zorkun50.exe) >>"$DESKTOP_DIR/game.log" 2>&1 &
  GAME=$!
  find_window '^Зоркун 50' 300
  WID=$FOUND
  [ -n "$WID" ] || { echo "FAILED: no window within 30 s"; cat "$DESKTOP_DIR/game.log"; exit 1; }
  sleep 0.5
}

# Closes the main window as its close box does and waits for the program to end.
close_game() {
  xdotool windowactivate --sync "$WID" key --clearmodifiers alt+F4
  for _ in $(seq 100); do
    kill -0 "$GAME" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Whether a visible window other than the game's has its top-left corner at X Y: where a pop-up
# menu opens.
window_at() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$w" = "$WID" ] && continue
    case $(desktop_inner "$w") in "$1 $2 "*) return 0 ;; esac
  done
  return 1
}
window_at_pointer() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  window_at "$X" "$Y"
}

# The colour of one pixel of the screen, as ImageMagick names it.
pixel() {
  desktop_shot "$DESKTOP_DIR/shot.png"
  convert "$DESKTOP_DIR/shot.png" -format "%[pixel:p{$1,$2}]" info:
}

crlf() { printf '%s\r\n' "$@"; }
# The file of a window left at its default place on a 1024 x 768 screen, with the game kind, the
# current name and the leaderboard rows (NAME RATING, one a line) given. The default place is
# 3680, 2760, 8000 x 6000 twips; a window lies on whole pixels of 15 twips, and shut-down writes
# where it is: 3675 and 7995 across.
settings_file() {
  local kind=$1 current=${2:-} name rating i=0
  {
    crlf "[General]" "Application=ZORKUN50 V2.3" "MeLeft=$left" "MeTop=2760" "MeWidth=$width" "MeHeight=6000" \
      "MeWindowState=0" "GameForvard=${on_top:--1}" "GameSound=0" "GameType=$kind" "CurName=$current" "" "[Liders]"
    while read -r name rating; do
      i=$((i + 1))
      crlf "LiderName($i)=$name" "LiderRat($i)=$rating"
    done
  } | iconv -f UTF-8 -t CP1251
}
rows() { # rows NAME RATING [first row's NAME RATING]
  local i
  [ $# -gt 2 ] && echo "$3 $4"
  for ((i = $# > 2 ? 2 : 1; i <= 10; i++)); do echo "$1 $2"; done
}

# --- a first start: placement, the menu, the About window, the file written at shut-down -----
start_game
read -r x y w h <<<"$(desktop_inner "$WID")"
# 8000 x 6000 twips is 533 x 400 pixels from the outer edge, centred on the screen; the client
# area shows inside the frame.
check "the client area is centred across the screen" test $((2 * x + w - 1024)) -ge -2 -a $((2 * x + w - 1024)) -le 2
check "the client area fits the window's default size" test "$w" -le 533 -a "$w" -ge 500 -a "$h" -le 400 -a "$h" -ge 340
check "and lies where the default place puts it" test "$y" -ge 184 -a "$y" -le 230

xdotool mousemove --window "$WID" 300 200 click 3
sleep 0.7
check "a right press opens the game menu at the pointer" window_at_pointer
xdotool key Escape
sleep 0.5
no_window_at_pointer() { ! window_at_pointer; }
check "Esc closes it" no_window_at_pointer
# With the pointer away from the window, the Menu key opens it at the client area's corner.
xdotool mousemove 5 5 key Menu
sleep 0.7
check "the Menu key opens it at the window's top-left corner" window_at "$x" "$y"
xdotool key Escape
sleep 0.5

# The menu's last items, from the bottom: Выход, О Программе...
xdotool mousemove --window "$WID" 300 200 click 3
sleep 0.7
xdotool key Up Up Return
find_window '^О Программе' 50
ABOUT=$FOUND
check "the About window opens from the menu" test -n "$ABOUT"
if [ -n "$ABOUT" ]; then
  read -r ax ay aw ah <<<"$(desktop_inner "$ABOUT")"
  # Its client area is 4695 x 2760 twips, centred on the main window.
  check "the About window's client area is its design size" test "$aw" = 313 -a "$ah" = 184
  check "centred on the main window" test $((2 * ax + aw - 2 * x - w)) -ge -2 -a $((2 * ax + aw - 2 * x - w)) -le 2
  xdotool key Return
  sleep 0.7
  check "Enter clicks its OK button and closes it" desktop_wait_gone "$ABOUT"
fi
check "closing the main window ends the program" close_game
left=3675 width=7995
check "shut-down writes the file byte for byte" cmp "$ini" <(rows Зоркун 100 | settings_file 2)

# --- a 50-shot game to its end: the rating enters the leaderboard -----------------------------
left=3680 width=8000 rows Зоркун -32768 | settings_file 2 >"$ini"
start_game
check "the window is kept above the others, as the file says" grep -q _NET_WM_STATE_ABOVE <<<"$(desktop_net_state "$WID")"
# Menu: Начать игру, 50 секунд, 50 выстрелов, 50 мишеней, Таблица лидеров, Поверх остальных окон
xdotool mousemove --window "$WID" 300 200 click 3
sleep 0.7
xdotool key Down Down Down Down Down Down Return
sleep 0.5
check "the option off returns it among them" test -z "$(grep _NET_WM_STATE_ABOVE <<<"$(desktop_net_state "$WID")")"
# Menu: Начать игру, 50 секунд, 50 выстрелов, ...
xdotool mousemove --window "$WID" 300 200 click 3
sleep 0.7
xdotool key Down Down Down Return
sleep 0.5
check "the caption names the 50-shot game" test "$(xdotool getwindowname "$WID")" = "Зоркун 50 выстрелов"
xdotool mousemove --window "$WID" 300 200 click 3
sleep 0.7
xdotool key Down Return
sleep 0.5
# The first row of the leaderboard, green once the game's rating has won it.
read -r x y w h <<<"$(desktop_inner "$WID")"
box_x=$((x + w / 2 - 20)) box_y=$((y + 85))
xdotool mousemove --window "$WID" 40 40 click --repeat 50 --delay 60 1
sleep 1.5
check "after the 50th shot the leaderboard shows the won row" test "$(pixel "$box_x" "$box_y")" = "srgb(0,255,0)"
# The won row's name box has the focus. (Typing letters the X keyboard map lacks makes xdotool
# remap keys as it types, which wine has been seen to crash on: the name is typed in Latin letters.)
xdotool type --delay 50 "Tester"
xdotool key Return
sleep 0.5
check "closing the main window ends the program" close_game
rating=$(tr -d '\r' <"$ini" | sed -n 's/^LiderRat(1)=//p')
check "the game's rating is in the first row ($rating)" test "${rating:--32768}" -gt -32768
check "and the file is written byte for byte" cmp "$ini" <(rows Зоркун -32768 Tester "$rating" | on_top=0 settings_file 0 Tester)
desktop_finish
