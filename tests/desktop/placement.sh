#!/usr/bin/env bash
# The main window's placement under a real window manager: a window saved normal opens at the
# file's placement, frame included, and a run that changes nothing writes it again. A window
# saved maximised or minimised opens so and restores to the file's normal placement; closed
# still maximised it writes the file's placement again, restored first it writes the normal
# state with that placement.
#   placement.sh BUILD_DIR openbox|twm
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 wm=$2
desktop_start --wm "$wm"
zorkun_prepare "$build"

normal="100 80 600 450"
exit_game() {
  zorkun_menu Up Return  # "Выход"
  check "  the program ends" zorkun_wait_end
}
maximised() { desktop_net_state "$WID" | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
iconic() { xprop -id "$WID" WM_STATE | grep -q 'window state: Iconic'; }
# The file as seeded, but for the given state line.
seeded_with() { sed "s/^MeWindowState=.*\r$/MeWindowState=$1\r/" "$DESKTOP_DIR/seeded.INI"; }
at_normal() {
  for _ in $(seq 40); do [ "$(desktop_outer "$WID")" = "$normal" ] && return 0; sleep 0.05; done
  echo "  at $(desktop_outer "$WID")"
  return 1
}

zorkun_seed
cp "$INI" "$DESKTOP_DIR/seeded.INI"
zorkun_start
check "a window saved normal opens at the file's placement" test "$(desktop_outer "$WID")" = "$normal"
exit_game
check "  the same placement is written again" cmp -s "$INI" "$DESKTOP_DIR/seeded.INI"

# Maximise and restore are the window manager's: twm has neither.
if [ "$wm" = openbox ] && [ -n "${ZORKUN_WM_ASK:-}" ]; then
  zorkun_seed MeWindowState=2
  cp "$INI" "$DESKTOP_DIR/seeded.INI"
  zorkun_start
  check "a window saved maximised opens maximised" maximised
  exit_game
  check "  closed so, it writes the file's placement again" cmp -s "$INI" "$DESKTOP_DIR/seeded.INI"

  zorkun_start
  "$ZORKUN_WM_ASK" restore "$WID"
  check "  restored, it comes to the file's normal placement" at_normal
  exit_game
  check "  which is written with the normal state" cmp -s "$INI" <(seeded_with 0)
fi

zorkun_seed MeWindowState=1
cp "$INI" "$DESKTOP_DIR/seeded.INI"
MINIMISED=1 zorkun_start
for _ in $(seq 40); do iconic && break; sleep 0.05; done
check "a window saved minimised opens minimised" iconic
xdotool windowmap "$WID"
sleep 0.5
check "  restored, it comes to the file's normal placement" at_normal
exit_game
check "  which is written with the normal state" cmp -s "$INI" <(seeded_with 0)
desktop_finish
