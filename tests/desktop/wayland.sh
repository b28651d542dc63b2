#!/usr/bin/env bash
# The program on native Wayland, in weston's headless back end: it starts, shows its window and,
# told to end, saves the file with the placement it read, since a Wayland compositor never
# tells a window where it is. Then the same windows driven through the model (nothing injects
# input there): a game, the About window's client area, the shut-down, the placement unchanged.
# Skipped (77) without weston or Qt's Wayland platform.
#   wayland.sh BUILD_DIR [WAYLAND_RUN]
set -u
. "$(dirname "$0")/desktop_env.sh"
. "$(dirname "$0")/game_env.sh"
build=$1 driver=${2:-}
desktop_need weston
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -e "$plugins/platforms/libqwayland-generic.so" ] || { echo "skipped: no Qt Wayland platform"; exit 77; }

unset DISPLAY
export XDG_RUNTIME_DIR=$DESKTOP_DIR/run HOME=$DESKTOP_DIR/home XDG_CONFIG_HOME=$DESKTOP_DIR/config
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME" "$XDG_CONFIG_HOME"
weston --backend=headless-backend.so --socket=zorkun --idle-time=0 --no-config >"$DESKTOP_DIR/weston.log" 2>&1 &
desktop_track $!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/zorkun" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/zorkun" ] || { echo "skipped: weston did not start"; cat "$DESKTOP_DIR/weston.log"; exit 77; }
export WAYLAND_DISPLAY=zorkun QT_QPA_PLATFORM=wayland

zorkun_prepare "$build"
zorkun_seed
cp "$INI" "$DESKTOP_DIR/seeded.INI"
for run in 1 2; do
  (cd "$GAME_DIR" && exec ./zorkun50) >>"$GAME_DIR/output.log" 2>&1 &
  GAME=$!
  desktop_track "$GAME"
  sleep 2
  check "run $run: the program runs on Wayland" kill -0 "$GAME"
  kill -TERM "$GAME"
  check "  and ends when told" zorkun_wait_end 10
  check "  normally" test "$GAME_STATUS" = 0
  check "  writing the placement it read" test "$(ini_value MeLeft)/$(ini_value MeTop)" = 1500/1200
  check "  and its size" test "$(ini_value MeWidth)/$(ini_value MeHeight)" = 9000/6750
done
check "the file is the one it read" cmp -s "$INI" "$DESKTOP_DIR/seeded.INI"

if [ -n "$driver" ]; then
  zorkun_seed
  "$driver" "$GAME_DIR" || failed=1
  check "driven: the placement is written as it was read" test "$(ini_value MeLeft)/$(ini_value MeTop)" = 1500/1200
  check "  and the size" test "$(ini_value MeWidth)/$(ini_value MeHeight)" = 9000/6750
  check "  and row 1 won" test "$(ini_value 'LiderName(1)')" = "Маша"
fi
[ "$failed" = 0 ] || cat "$GAME_DIR/output.log"
desktop_finish
