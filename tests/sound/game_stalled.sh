#!/usr/bin/env bash
# The real program on a private desktop without a sound device, and with a sound server that
# stalls. With no sound server and no card the sound option ends switched off. A server stopped
# (SIGSTOP) before the start, after the devices are counted but before the first cue opens the
# stream, or in play holds nothing up: the window appears, the game goes on (its shots reach the
# sound service), and the close request saves the settings, the sound option kept, and ends the
# program.
#   game_stalled.sh BUILD_DIR
set -u
here=$(dirname "$0")
. "$here/../desktop/desktop_env.sh"
. "$here/../desktop/game_env.sh"
build=$1
[ -n "${ZORKUN_WM_ASK:-}" ] || { echo "skipped: no helper to ask for a window's close"; exit 77; }
close_window() { "$ZORKUN_WM_ASK" close "$WID"; }  # the frame's close box, as a player closes it
desktop_start --wm openbox --pulse
zorkun_prepare "$build"
log=$DESKTOP_DIR/calls.log

# No sound server and no card: the sound item is unchecked and greyed, and the file says so.
zorkun_seed GameSound=-1 GameType=0
printf 'autospawn = no\n' >"$DESKTOP_DIR/client.conf"
none=(PULSE_SERVER="unix:$DESKTOP_DIR/no-server" PULSE_CLIENTCONFIG="$DESKTOP_DIR/client.conf")
if compgen -G "/dev/snd/pcmC*" >/dev/null; then
  : >"$DESKTOP_DIR/alsa.conf"
  none+=(ALSA_CONFIG_PATH="$DESKTOP_DIR/alsa.conf")
fi
zorkun_start "${none[@]}"
close_window
check "with no sound device the program ends" zorkun_wait_end 10
check "  normally" test "${GAME_STATUS:-}" = 0
check "  and writes the sound option off" ini_has GameSound=0

# The sound server stalled before the start, before the stream opens (the devices counted, the
# stream closed until the first cue), then in play.
for when in start open play; do
  zorkun_seed GameSound=-1 GameType=0
  [ "$when" = start ] && kill -STOP "$DESKTOP_PULSE"
  zorkun_start ZORKUN50_SOUND_LOG="$log.$when"
  [ "$when" = open ] && kill -STOP "$DESKTOP_PULSE"
  rm -f "$INI"  # written again when the window closes
  zorkun_menu Down Return
  xdotool mousemove --window "$WID" 150 250 click --repeat 5 --delay 100 1
  [ "$when" = play ] && kill -STOP "$DESKTOP_PULSE"
  xdotool click --repeat 5 --delay 100 1
  sleep 0.3
  check "server stalled at the $when: the game goes on (ten shots asked to sound)" \
    test "$(grep -c '/1.WAV$' "$log.$when")" = 10
  close_window
  check "  the close request ends the program" zorkun_wait_end 10
  check "  normally" test "${GAME_STATUS:-}" = 0
  check "  and saves the settings" test -f "$INI"
  check "  with the sound option kept" ini_has GameSound=-1
  kill -CONT "$DESKTOP_PULSE"
done
desktop_finish
