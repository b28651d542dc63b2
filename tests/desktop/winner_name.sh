#!/usr/bin/env bash
# The winner's name under a real window manager: the won row takes the focus with its name
# selected, so what the player types replaces it, Enter keeps it, and shut-down saves it.
#   winner_name.sh BUILD_DIR openbox|twm
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 wm=$2
desktop_start --wm "$wm"
zorkun_prepare "$build"
zorkun_seed  # the current name is "Маша"
zorkun_start
zorkun_win_row
xdotool type --delay 30 Vasya
xdotool key Return
sleep 0.3
# The table stays; the menu for "Выход".
zorkun_menu Up Return
check "the program ends" zorkun_wait_end
check "the typed name replaced the one given: row 1" ini_has "LiderName(1)=Vasya"
check "and the current player's name" ini_has "CurName=Vasya"
desktop_finish
