#!/usr/bin/env bash
# A whole game heard as a player hears it: the program on a private desktop with a PulseAudio null
# sink recorded from its monitor, a 50-shot game fired five shots a second. Every cue the game asked
# for (the program logs each call of its sound service) is found in the recording by its
# waveform, except one cut off by the next within its first tens of milliseconds (the 50th shot's
# cue, cut at once by the end cue; a shot's cue cut by a target appearing right after it). Nothing
# sounds during a pause or with the sound option off.
#   game_heard.sh BUILD_DIR CUE_MATCHER
set -u
here=$(dirname "$0")
. "$here/../desktop/desktop_env.sh"
. "$here/../desktop/game_env.sh"
build=$1 matcher=$(realpath "$2")
desktop_need parecord
[ -n "${ZORKUN_WM_ASK:-}" ] || { echo "skipped: no helper to ask for a window's close"; exit 77; }
close_window() { "$ZORKUN_WM_ASK" close "$WID"; }  # the frame's close box, as a player closes it
desktop_start --wm openbox --pulse
zorkun_prepare "$build"
log=$DESKTOP_DIR/calls.log
now() { date +%s%3N; }
calls() { [ -f "$log" ] && wc -l <"$log" || echo 0; }

parecord --device=desk.monitor --rate=22050 --channels=1 --format=s16le --file-format=wav --latency-msec=10 \
  "$DESKTOP_DIR/heard.wav" &
recorder=$!
desktop_track "$recorder"
for _ in $(seq 100); do [ -n "$(pactl list short source-outputs)" ] && break; sleep 0.02; done

zorkun_seed GameSound=-1 GameType=0
zorkun_start ZORKUN50_SOUND_LOG="$log"
zorkun_menu Down Return  # "Начать игру"
xdotool mousemove --window "$WID" 150 250 click --repeat 50 --delay 200 1
sleep 1.6  # the end cue

# A pause: a new game paused at once with Esc; the presses on the cover and the waiting play nothing.
zorkun_menu Down Return
xdotool key Escape
sleep 0.3
before=$(calls) quiet_from=$(now)
xdotool mousemove --window "$WID" 150 250 click --repeat 4 --delay 200 1
sleep 0.6
quiet_to=$(now)
check "nothing is asked to sound during a pause" test "$(calls)" = "$before"
close_window
zorkun_wait_end
check "the program ends" test "$GAME_STATUS" = 0

# The sound option off: shots, and the first new target a second into the game, and nothing sounds.
zorkun_seed GameSound=0 GameType=0
zorkun_start ZORKUN50_SOUND_LOG="$log.off"
off_from=$(now)
zorkun_menu Down Return
xdotool mousemove --window "$WID" 150 250 click --repeat 5 --delay 200 1
sleep 0.5
off_to=$(now)
check "nothing is asked to sound with the option off" test ! -s "$log.off"
close_window
zorkun_wait_end
kill -INT "$recorder"
wait "$recorder" 2>/dev/null

"$matcher" "$DESKTOP_DIR/heard.wav" "$log" --silent "$quiet_from" "$quiet_to" --silent "$off_from" "$off_to" \
  >"$DESKTOP_DIR/match.txt"
heard=$?
grep -v -e ': heard at' "$DESKTOP_DIR/match.txt"
check "every cue the game asked for is heard, the end cue whole, and silence where there was no cue" test "$heard" = 0
check "  for all 50 shots, the new targets and the end" test "$(grep -c '/1.WAV$' "$log")" = 50

desktop_finish
