# Sourced by the sound tests: a private PulseAudio with one null sink, "cues", in a fresh folder
# ($work) that goes again on exit with the daemon and whatever is in $pids. Exits 77 (skipped)
# where PulseAudio is missing or does not start. The sink does not rewind: a rewinding null sink
# drops from its monitor what it had rendered ahead, and the recording would lose moments.
for t in pulseaudio pactl parecord; do command -v "$t" >/dev/null || { echo "skipped: no $t"; exit 77; }; done
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work HOME=$work PULSE_RUNTIME_PATH=$work/pulse
unset PULSE_SERVER
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no --system=false \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=cues norewinds=1" >"$work/pa.log" 2>&1 &
pa=$!
pids=()
cleanup() {
  kill -CONT "$pa" 2>/dev/null || true
  for p in "${pids[@]}" "$pa"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || { echo "skipped: PulseAudio did not start"; cat "$work/pa.log"; exit 77; }
pactl set-default-sink cues

# Records the sink's monitor at the cue files' rate into $1 until stop_recording; returns once
# the recording runs.
start_recording() {
  parecord --device=cues.monitor --rate=22050 --channels=1 --format=s16le --file-format=wav --latency-msec=10 "$1" &
  recorder=$!
  pids+=("$recorder")
  for _ in $(seq 100); do [ -n "$(pactl list short source-outputs)" ] && break; sleep 0.02; done
}
stop_recording() {
  kill -INT "$recorder"
  wait "$recorder" 2>/dev/null || true
}
