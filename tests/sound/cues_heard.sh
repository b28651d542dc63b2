#!/usr/bin/env bash
# Each cue, played through the game's sound service into a private PulseAudio null sink, is
# heard whole: the recording holds as much sound as the file. A cue started while another plays
# cuts it off. Skipped (exit 77) where PulseAudio or sox is missing.
#   cues_heard.sh PLAY_CUES_PROGRAM CUE_FOLDER
set -euo pipefail
player=$(realpath "$1"); cues=$(realpath "$2")
for t in pulseaudio pactl parecord pacat sox; do command -v "$t" >/dev/null || { echo "skipped: no $t"; exit 77; }; done
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work HOME=$work PULSE_RUNTIME_PATH=$work/pulse QT_QPA_PLATFORM=offscreen
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no --system=false \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=cues" >"$work/pa.log" 2>&1 &
pa=$!
cleanup() { kill "$zero" "$pa" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"; }
zero=
trap cleanup EXIT
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || { echo "skipped: PulseAudio did not start"; cat "$work/pa.log"; exit 77; }
pactl set-default-sink cues
pacat -p --device=cues /dev/zero >/dev/null 2>&1 &  # keeps the monitor's clock running
zero=$!

# The sound in a file: its length with the silence at both ends trimmed.
span() { sox "$1" -n silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse stat 2>&1 | sed -n 's/^Length (seconds): *//p'; }
record() {  # record OUT PLAYER-ARGS...
  local out=$1; shift
  parecord --device=cues.monitor --latency-msec=20 --file-format=wav --channels=1 "$out" &
  local rec=$!
  sleep 0.3
  "$player" "$@"
  sleep 0.3
  kill -INT "$rec"; wait "$rec" 2>/dev/null || true
}

status=0
for cue in 1 2 3; do
  file=$cues/$cue.WAV
  record "$work/heard$cue.wav" "$file"
  want=$(span "$file"); got=$(span "$work/heard$cue.wav")
  # Resampling may trim a few milliseconds of the faintest tail, no more.
  if awk -v w="$want" -v g="${got:-0}" 'BEGIN { exit !(g + 0.015 >= w) }'; then
    echo "cue $cue: heard ${got} s of its ${want} s"
  else
    echo "cue $cue: heard only ${got:-0} s of its ${want} s"; status=1
  fi
done

# The end cue started 50 ms into the shot cuts the shot off: what is heard is about the end
# cue's length, not both in full one after the other. (The new stream may lose a few tens of
# milliseconds of the end cue's first note as it replaces the old one.)
record "$work/cut.wav" --cut "$cues/1.WAV" "$cues/3.WAV"
both=$(span "$work/cut.wav"); three=$(span "$cues/3.WAV")
if awk -v b="${both:-0}" -v t="$three" 'BEGIN { exit !(b >= t - 0.1 && b <= t + 0.15) }'; then
  echo "a new cue cuts off the one playing: ${both} s heard for a ${three} s cue started 50 ms in"
else
  echo "cut-off: heard ${both:-0} s where about ${three} s + 0.05 s was expected"; status=1
fi
exit $status
