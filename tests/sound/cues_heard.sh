#!/usr/bin/env bash
# The cues through the game's sound service into a private PulseAudio null sink, recorded from its
# monitor in one take and each found in the recording by its waveform: the shot and the new-target
# cues heard whole, the end cue cutting off a shot 80 ms in and heard whole itself, a missing file
# silent, a stream as a game plays it (fifty shots five a second, new targets at random moments
# between them, the end cue right after the last shot) heard cue for cue, and a cue after a
# quiet spell, when the stream has closed and opens again for it, heard whole.
#   cues_heard.sh PLAY_CUES SOUND_MODULE CUE_MATCHER CUE_FOLDER
set -euo pipefail
player=$(realpath "$1"); module=$(realpath "$2"); matcher=$(realpath "$3"); cues=$(realpath "$4")
. "$(dirname "$0")/pulse.sh"

seed=${ZORKUN_TEST_SEED:-$RANDOM}
echo "new-target cues placed with seed $seed (ZORKUN_TEST_SEED repeats it)"
{
  echo "100 $cues/1.WAV"
  echo "600 $cues/2.WAV"
  echo "1200 $work/no-such-cue.WAV"
  echo "1700 $cues/1.WAV"
  echo "1780 $cues/3.WAV"
  # A game's stream: the shots every 200 ms; a target first a second in, then every 100 to
  # 1000 ms, as the spawner's timer goes; the end cue in the same event as the last shot.
  awk -v seed="$seed" -v cue="$cues" 'BEGIN {
    srand(seed); start = 3400
    for (t = start + 1000; t < start + 9800; t += 100 + int(rand() * 901)) at[t] = at[t] cue "/2.WAV\n"
    for (i = 0; i < 50; i++) at[start + 200 * i] = at[start + 200 * i] cue "/1.WAV\n"
    at[start + 9800] = at[start + 9800] cue "/3.WAV\n"
    for (t in at) { n = split(at[t], files, "\n"); for (j = 1; j < n; j++) print t, j, files[j] }
  }' | sort -n -k1,1 -k2,2 | awk '{ print $1, $3 }'
  # The end cue has sounded out by 14.5 s; the stream closes 2.5 s after that.
  echo "17600 $cues/2.WAV"
  echo "18100 end"
} >"$work/schedule"

start_recording "$work/heard.wav"
status=0
ZORKUN50_SOUND_LOG=$work/calls.log "$player" "$module" <"$work/schedule" >"$work/player.out" 2>&1 ||
  { echo "the player failed: $(cat "$work/player.out")"; status=1; }
stop_recording

# The missing file is silent: nothing sounds from its call to the next.
missing_at=$(awk '/no-such-cue/ { print $1 }' "$work/calls.log")
grep -v no-such-cue "$work/calls.log" >"$work/heard.log"
"$matcher" "$work/heard.wav" "$work/heard.log" \
  --silent "$missing_at" "$(awk -v t="$missing_at" 'BEGIN { printf "%.3f", t + 450 }')" >"$work/match.txt" || status=1
grep -v -e ': heard at' -e 'not looked for' "$work/match.txt" || true
exit $status
