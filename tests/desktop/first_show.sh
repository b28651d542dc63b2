#!/usr/bin/env bash
# The main window under a real window manager is shown once, at its size: its client area maps
# at the size it keeps, the frame known before (openbox answers _NET_REQUEST_FRAME_EXTENTS).
#   first_show.sh BUILD_DIR openbox|twm    (ZORKUN_FIRST_MAP: the watcher, first_map.cpp)
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 wm=$2
[ -n "${ZORKUN_FIRST_MAP:-}" ] || { echo "skipped: no first_map watcher"; exit 77; }
desktop_start --wm "$wm"
zorkun_prepare "$build"
zorkun_seed
log=$DESKTOP_DIR/maps.log
"$ZORKUN_FIRST_MAP" 6 >"$log" &
desktop_track $!
for _ in $(seq 100); do grep -q ready "$log" && break; sleep 0.05; done
zorkun_start
sleep 1.5
read -r _ _ w h <<<"$(desktop_inner "$WID")"
echo "the client area: ${w}x${h}; seen: $(grep " $((WID)) " "$log" | tr '\n' ';')"
# A window manager that tells no frame beforehand (twm) frames the first window after it maps.
if xprop -root _NET_SUPPORTED | grep -q _NET_REQUEST_FRAME_EXTENTS; then
  check "the window maps at the size it keeps" grep -qx "map $((WID)) ${w}x${h}" "$log"
  check "and is not resized after" test -z "$(grep "^size $((WID)) " "$log")"
fi
check "at the file's placement, frame included" test "$(desktop_outer "$WID")" = "100 80 600 450"
desktop_finish
