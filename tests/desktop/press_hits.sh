#!/usr/bin/env bash
# Presses on the real desktop hit what is drawn: at 100 %, 150 % and 200 %, a press on a
# target's first or last drawn pixel hits it and one pixel outside misses, the drawn pixels read
# from a screenshot.
#   press_hits.sh BUILD_DIR openbox|twm    (ZORKUN_PRESS_PROBE: the probe, press_probe.cpp)
set -u
. "$(dirname "$0")/desktop_env.sh"
build=$1 wm=$2
[ -n "${ZORKUN_PRESS_PROBE:-}" ] || { echo "skipped: no press probe"; exit 77; }
desktop_start --wm "$wm"
desktop_need convert

for scale in 1 1.5 2; do
  for target in "1010 995 470" "1500 1507 490"; do
    log=$DESKTOP_DIR/probe-$scale.log
    : >"$log"
    # shellcheck disable=SC2086
    QT_SCALE_FACTOR=$scale "$ZORKUN_PRESS_PROBE" $target >"$log" 2>&1 &
    probe=$!
    desktop_wait_window "$probe" '^press_probe$' || { echo "no probe window"; cat "$log"; exit 1; }
    sleep 0.5
    read -r wx wy ww wh <<<"$(desktop_inner "$WID")"
    desktop_shot "$DESKTOP_DIR/shot.png"
    # The marker's magenta pixels: the corners the round picture leaves bare span the target.
    read -r x0 y0 x1 y1 <<<"$(convert "$DESKTOP_DIR/shot.png" -crop "${ww}x${wh}+${wx}+${wy}" +repage txt:- |
      awk -F'[,: ]+' '/#FF00FF/ { if (n++ == 0) { a = $1; b = $2; c = $1; d = $2 }
        if ($1 < a) a = $1; if ($2 < b) b = $2; if ($1 > c) c = $1; if ($2 > d) d = $2 } END { print a, b, c, d }')"
    press() {  # x y expected: a press at a pixel of the client area, and what the probe saw
      local before
      before=$(wc -l <"$log")
      xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
      for _ in $(seq 40); do [ "$(wc -l <"$log")" -gt "$before" ] && break; sleep 0.05; done
      [ "$(tail -n 1 "$log")" = "$3" ]
    }
    what="at ${scale}x, a target at ${target// /,} drawn on $x0,$y0..$x1,$y1:"
    check "$what its first pixel hits" press "$x0" "$y0" hit
    check "$what its last pixel hits" press "$x1" "$y1" hit
    check "$what the pixel left of it misses" press $((x0 - 1)) "$y0" miss
    check "$what the pixel above it misses" press "$x0" $((y0 - 1)) miss
    check "$what the pixel right of it misses" press $((x1 + 1)) "$y1" miss
    check "$what the pixel below it misses" press "$x1" $((y1 + 1)) miss
    kill "$probe"
    wait "$probe" 2>/dev/null
  done
done
desktop_finish
