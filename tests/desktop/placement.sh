#!/usr/bin/env bash
# The main window's placement under a real window manager: a window saved normal opens at the
# file's placement, frame included, and a run that changes nothing writes it again.
#   placement.sh BUILD_DIR openbox|twm
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 wm=$2
desktop_start --wm "$wm"
zorkun_prepare "$build"

zorkun_seed
cp "$INI" "$DESKTOP_DIR/seeded.INI"
zorkun_start
check "a window saved normal opens at the file's placement" test "$(desktop_outer "$WID")" = "100 80 600 450"
zorkun_menu Up Return  # "Выход"
check "the program ends" zorkun_wait_end
check "the same placement is written again" cmp -s "$INI" "$DESKTOP_DIR/seeded.INI"
desktop_finish
