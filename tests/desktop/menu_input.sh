#!/usr/bin/env bash
# The game menu under a real window manager: the Menu key and Shift+F10 open it at the pointer
# over the window, else at the window's top-left corner, and not during a game; its items take
# the left button only, so the release of an unsteady right click chooses nothing.
#   menu_input.sh BUILD_DIR openbox|twm
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 wm=$2
desktop_start --wm "$wm"
zorkun_prepare "$build"
zorkun_seed
zorkun_start

# The program's visible window that is not the main one (the menu), or nothing after a second.
MENU=""
open_menu() {
  MENU=""
  for _ in $(seq 20); do
    MENU=$(zorkun_windows | grep -vx "$WID" | head -n 1)
    [ -n "$MENU" ] && return 0
    sleep 0.05
  done
  return 1
}
menu_gone() {
  for _ in $(seq 20); do
    [ -z "$(zorkun_windows | grep -vx "$WID")" ] && return 0
    sleep 0.05
  done
  return 1
}
corner_of() { [ -n "$1" ] && desktop_inner "$1" | cut -d' ' -f1,2; }
client=$(corner_of "$WID")
read -r cx cy <<<"$client"

# The pointer off the window, the keyboard's focus kept on it (twm's focus follows the pointer).
xdotool mousemove 1 1 windowfocus --sync "$WID" key Menu
check "the Menu key opens the menu" open_menu
check "with the pointer off the window, at the window's top-left corner" test "$(corner_of "$MENU")" = "$client"
xdotool key Escape
check "Escape closes it" menu_gone

xdotool mousemove $((cx + 200)) $((cy + 150)) key shift+F10
check "Shift+F10 opens the menu" open_menu
check "with the pointer over the window, at the pointer" test "$(corner_of "$MENU")" = "$((cx + 200)) $((cy + 150))"
xdotool key Escape
menu_gone

# A right press opens the menu; the pointer slips onto "Начать игру" before the button comes up.
xdotool mousemove $((cx + 200)) $((cy + 150)) mousedown 3
check "a right press opens the menu" open_menu
read -r mx my <<<"$(corner_of "$MENU")"
xdotool mousemove $((mx + 30)) $((my + 10))
sleep 0.2
xdotool mouseup 3
sleep 0.5
check "a right release on an item chooses nothing: the menu stays open" test -n "$(zorkun_windows | grep -vx "$WID")"
xdotool click 1
check "a left click on the item takes it" menu_gone

# "Начать игру" was taken: during the game the keys open nothing.
sleep 0.3
xdotool mousemove $((cx + 200)) $((cy + 150)) key Menu
sleep 0.5
check "the Menu key opens nothing during a game" test -z "$(zorkun_windows | grep -vx "$WID")"
xdotool key shift+F10
sleep 0.5
check "nor does Shift+F10" test -z "$(zorkun_windows | grep -vx "$WID")"
desktop_finish
