#!/usr/bin/env bash
# The program at rest uses no processor time and holds no sound stream. On a private desktop with
# a PulseAudio null sink: right after the start (the devices counted, no cue yet), and in a game
# paused after its cues once they have been quiet for a few seconds; then with no sound server
# at all. Over each idle spell the program's threads together take at most one clock tick (one
# tick of slack: a tick is charged to whichever thread runs when the kernel samples, and the
# desktop's own traffic may wake Qt once), no thread of the audio library is left, and the sound
# server holds no stream of the program. Prints the ticks of the program, of each of its threads
# that took any, and of the sound server.
#   game_idle.sh BUILD_DIR [SECONDS]   (each idle spell, 4 s by default; bench/idle runs 60)
set -u
here=$(dirname "$0")
. "$here/../desktop/desktop_env.sh"
. "$here/../desktop/game_env.sh"
build=$1 seconds=${2:-4}
desktop_start --wm openbox --pulse
zorkun_prepare "$build"

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$1"; }
threads() {  # TID TICKS NAME, one line per thread of the program
  local t
  for t in /proc/"$GAME"/task/*; do
    printf '%s %s %s\n' "${t##*/}" "$(ticks "$t/stat" 2>/dev/null)" "$(cat "$t/comm" 2>/dev/null)"
  done
}
streams() { pactl list short sink-inputs 2>/dev/null | wc -l; }

# idle WHAT: the program left alone for $seconds, then checked.
idle() {
  local what=$1 p0 s0="" p1 s1="" used server=""
  threads >"$DESKTOP_DIR/threads.0"
  p0=$(ticks "/proc/$GAME/stat")
  [ -n "${DESKTOP_PULSE:-}" ] && s0=$(ticks "/proc/$DESKTOP_PULSE/stat")
  sleep "$seconds"
  p1=$(ticks "/proc/$GAME/stat")
  [ -n "$s0" ] && s1=$(ticks "/proc/$DESKTOP_PULSE/stat") && server=", the sound server $((s1 - s0))"
  threads >"$DESKTOP_DIR/threads.1"
  used=$((p1 - p0))
  echo "$what, ${seconds} s idle: the program $used ticks$server; threads: $(awk '{ print $3 }' "$DESKTOP_DIR/threads.1" | sort | uniq -c | awk '{ printf "%s%s x%s", n++ ? ", " : "", $2, $1 }')"
  awk 'NR == FNR { t[$1] = $2; next } $2 - t[$1] > 0 { n = $2 - t[$1]; $1 = $2 = ""; print "  busy thread" $0 ":", n, "ticks" }' \
    "$DESKTOP_DIR/threads.0" "$DESKTOP_DIR/threads.1"
  check "$what: the program takes at most one tick" test "$used" -le 1
  check "  no thread of the audio library is left" \
    sh -c "! grep -q -i -E ' (SDL|pulse|alsa|hotplug)' '$DESKTOP_DIR/threads.1'"
}

zorkun_seed GameSound=-1 GameType=0
zorkun_start ZORKUN50_SOUND_LOG="$DESKTOP_DIR/calls.log"
sleep 1  # the devices counted
idle "with a sound server, after the start"
check "  the sound server holds no stream of the program" test "$(streams)" = 0

# A game: shots and new targets sound, then the pause, and the cues' stream closes by itself.
zorkun_menu Down Return  # "Начать игру"
xdotool mousemove --window "$WID" 150 250 click --repeat 5 --delay 200 1
check "the cues of a game are asked for" grep -q '/1.WAV$' "$DESKTOP_DIR/calls.log"
check "  and hold a stream while they sound" test "$(streams)" = 1
xdotool key Escape
for _ in $(seq 100); do [ "$(streams)" = 0 ] && break; sleep 0.1; done
idle "with a sound server, in a paused game"
check "  the sound server holds no stream of the program" test "$(streams)" = 0
kill "$GAME"
zorkun_wait_end

# No sound server and no card: the audio library stopped once it has found no device.
kill "$DESKTOP_PULSE"
wait "$DESKTOP_PULSE" 2>/dev/null
DESKTOP_PULSE=""
printf 'autospawn = no\n' >"$DESKTOP_DIR/client.conf"
none=(PULSE_SERVER="unix:$DESKTOP_DIR/no-server" PULSE_CLIENTCONFIG="$DESKTOP_DIR/client.conf")
if compgen -G "/dev/snd/pcmC*" >/dev/null; then
  : >"$DESKTOP_DIR/alsa.conf"
  none+=(ALSA_CONFIG_PATH="$DESKTOP_DIR/alsa.conf")
fi
zorkun_seed GameSound=-1 GameType=0
zorkun_start "${none[@]}"
sleep 1
idle "with no sound device, after the start"
kill "$GAME"
zorkun_wait_end
desktop_finish
