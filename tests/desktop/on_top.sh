#!/usr/bin/env bash
# "Поверх остальных окон" under a real window manager: each toggle changes only the stacking of
# the same native window (its id stays, _NET_WM_STATE_ABOVE is set and cleared, the window does
# not move), the window stays above another one that is activated while the option is on and
# not while it is off, and the About window follows the option. Under twm, which keeps no
# window above the others, the toggles leave the window as it was.
#   on_top.sh BUILD_DIR openbox|twm
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 wm=$2
desktop_start --wm "$wm"
desktop_need xmessage
zorkun_prepare "$build"

above() { desktop_net_state "$1" | grep -q _NET_WM_STATE_ABOVE; }
not_above() { ! above "$1"; }
# The main window's id now, and whether it is the only main window the program shows.
main_ids() { xdotool search --all --onlyvisible --pid "$GAME" --name '^Зоркун' 2>/dev/null | tr '\n' ' '; }
# Whether the game lies above the other window in the window manager's stacking order.
game_on_top() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk -v g="$WID" -v o="$other" '
    { for (i = 5; i <= NF; i++) { if ($i + 0 == g + 0) gi = i; if ($i + 0 == o + 0) oi = i } }
    END { exit !(gi > oi) }'
}
game_below() { ! game_on_top; }
raise_other() { xdotool windowactivate --sync "$other" 2>/dev/null; sleep 0.3; }
toggle() { zorkun_menu Down Down Down Down Down Down Return; }  # "Поверх остальных окон"

zorkun_seed GameForvard=-1
zorkun_start
xmessage -name other -geometry +150+150 'another window' &
desktop_track $!
other=""
for _ in $(seq 100); do
  other=$(xdotool search --onlyvisible --classname '^other$' 2>/dev/null | head -n 1)
  [ -n "$other" ] && break
  sleep 0.05
done
[ -n "$other" ] || { echo "no other window"; exit 1; }
id=$WID place=$(desktop_outer "$WID")

ewmh=0
[ "$wm" = openbox ] && ewmh=1
if [ "$ewmh" = 1 ]; then
  check "on at start: the window is kept above" above "$WID"
  raise_other
  check "  another window activated stays below it" game_on_top
fi
toggle
check "off: the same window" test "$(main_ids)" = "$id "
check "  where it was" test "$(desktop_outer "$WID")" = "$place"
if [ "$ewmh" = 1 ]; then
  check "  no longer kept above" not_above "$WID"
  raise_other
  check "  another window activated comes above it" game_below
fi
zorkun_about
if [ "$ewmh" = 1 ]; then check "  the About window is an ordinary window" not_above "$ABOUT"; fi
xdotool key Return
desktop_wait_gone "$ABOUT"
toggle
check "on again: the same window" test "$(main_ids)" = "$id "
check "  where it was" test "$(desktop_outer "$WID")" = "$place"
if [ "$ewmh" = 1 ]; then
  check "  kept above again" above "$WID"
  zorkun_about
  check "  the About window is kept above too" above "$ABOUT"
  xdotool key Return
  desktop_wait_gone "$ABOUT"
fi
zorkun_menu Up Return
check "the program ends" zorkun_wait_end
check "the option is saved on" ini_has GameForvard=-1
desktop_finish
