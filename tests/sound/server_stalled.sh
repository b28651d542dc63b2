#!/usr/bin/env bash
# The sound service without a server and with a stalled one. With no sound server and no card the
# count is 0 and nothing reaches standard error. A server stopped (SIGSTOP) before the start or in
# play holds nothing up: the count does not wait for it (the server counts as there, so the
# player's option is kept), cues asked for meanwhile are dropped, and the end does not wait.
#   server_stalled.sh PLAY_CUES SOUND_MODULE CUE_FOLDER
set -euo pipefail
player=$(realpath "$1"); module=$(realpath "$2"); cues=$(realpath "$3")
. "$(dirname "$0")/pulse.sh"
status=0

# No server: a runtime folder without one, and none started on demand. A machine with a sound card
# is given an ALSA configuration without one.
mkdir -m 700 "$work/no-server"
printf 'autospawn = no\n' >"$work/client.conf"
none=(XDG_RUNTIME_DIR="$work/no-server" PULSE_RUNTIME_PATH="$work/no-server/pulse" PULSE_CLIENTCONFIG="$work/client.conf")
if compgen -G "/dev/snd/pcmC*" >/dev/null; then
  : >"$work/alsa.conf"
  none+=(ALSA_CONFIG_PATH="$work/alsa.conf")
fi
set +e
env "${none[@]}" "$player" "$module" </dev/null >"$work/none.out" 2>"$work/none.err"
code=$?
set -e
if [ "$code" = 3 ] && grep -qx 'outputs 0' "$work/none.out" && [ ! -s "$work/none.err" ]; then
  echo "no sound server and no card: no wave output device, nothing printed"
else
  echo "no sound server and no card: exit $code, $(cat "$work/none.out"), standard error: $(cat "$work/none.err")"
  status=1
fi

printf '300 %s\n600 %s\n1000 %s\n2000 end\n' "$cues/1.WAV" "$cues/2.WAV" "$cues/1.WAV" >"$work/schedule"
stalled() {  # stalled start|play: the server stopped before the start, or 0.5 s into the schedule
  [ "$1" = start ] && kill -STOP "$pa"
  timeout 15 "$player" "$module" <"$work/schedule" >"$work/stalled.out" 2>&1 &
  local p=$! code=0
  [ "$1" = play ] && { sleep 0.5; kill -STOP "$pa"; }
  wait "$p" || code=$?
  kill -CONT "$pa"
  if [ "$code" = 0 ] && grep -qx 'outputs [1-9][0-9]*' "$work/stalled.out"; then
    echo "server stalled in $1: the sound service ran on and ended with its schedule"
  else
    echo "server stalled in $1: exit $code$([ "$code" = 124 ] && echo ', hung'): $(cat "$work/stalled.out")"
    status=1
  fi
}
stalled start
stalled play
exit $status
