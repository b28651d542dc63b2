# A private desktop for tests that need a real X server and window manager. Sourced by a test
# script (bash):
#   . "$(dirname "$0")/desktop_env.sh"
#   desktop_start [--wm openbox|twm|none] [--screen WxH]... [--pulse]
# starts Xvfb on a display it picks itself (-displayfd), several --screen options joined by
# Xinerama into one desktop, the window manager (openbox by default) and, with --pulse, a
# PulseAudio with a null sink (one that does not rewind, so a recording of its monitor keeps every
# moment); it waits until each is ready and exports DISPLAY, XDG_RUNTIME_DIR, XDG_CONFIG_HOME, HOME
# and PULSE_SERVER into that private world (the sound server's process in DESKTOP_PULSE). Everything is
# stopped and the temporary folder ($DESKTOP_DIR) removed when the script exits; a script that
# wants to keep the folder for a failure sets DESKTOP_KEEP=1.
# A missing tool ends the script with 77, which CTest reports as skipped.
#
# Helpers, after desktop_start:
#   desktop_need TOOL...           skip (77) unless each tool is installed
#   desktop_wait_window PID [NAME] the first visible window of a process (matching the name, a
#                                  regular expression), in WID; fails after 10 s
#   desktop_wait_gone WID          waits until the window is unmapped or destroyed
#   desktop_client_size WID        "WxH" of the client window itself (not its frame)
#   desktop_frame WID              the window manager's frame around the client (its id)
#   desktop_outer WID              "X Y W H" of the frame around the client, on the screen
#   desktop_inner WID              "X Y W H" of the client window itself, on the screen
#   desktop_net_state WID          the window's _NET_WM_STATE atoms, one line
#   desktop_kill_x                 ends the X server (the program loses its display)
#   desktop_shot FILE              a screenshot of the whole screen
#   check DESCRIPTION COMMAND...   prints ok/FAILED; a failure sets failed=1
#   desktop_finish                 exits with 0 or 1 after the checks

DESKTOP_DIR=$(mktemp -d -t zorkun-desktop.XXXXXX)
DESKTOP_PIDS=()
DESKTOP_XVFB=""
DESKTOP_WM=""
failed=0

desktop_need() {
  local t
  for t in "$@"; do
    command -v "$t" >/dev/null || { echo "skipped: $t is not installed"; exit 77; }
  done
}

desktop_cleanup() {
  local p i
  for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    p=${DESKTOP_PIDS[i]}
    kill "$p" 2>/dev/null
  done
  wait 2>/dev/null
  if [ "${DESKTOP_KEEP:-0}" = 1 ] || [ "$failed" != 0 ]; then
    echo "the test's folder is kept in $DESKTOP_DIR"
  else
    rm -rf "$DESKTOP_DIR"
  fi
}
trap desktop_cleanup EXIT

# Remembers a background process to stop at exit.
desktop_track() { DESKTOP_PIDS+=("$1"); }

desktop_start() {
  local wm=openbox pulse=0 screens=() args=() i=0
  while [ $# -gt 0 ]; do
    case $1 in
      --wm) wm=$2; shift 2 ;;
      --screen) screens+=("$2"); shift 2 ;;
      --pulse) pulse=1; shift ;;
      *) echo "desktop_start: unknown option $1" >&2; exit 2 ;;
    esac
  done
  [ ${#screens[@]} -gt 0 ] || screens=(1024x768)
  desktop_need Xvfb xdotool xprop xwininfo
  [ "$wm" = none ] || desktop_need "$wm"
  [ "$pulse" = 0 ] || desktop_need pulseaudio pactl

  [ ${#screens[@]} -gt 1 ] && args+=(+xinerama)
  for s in "${screens[@]}"; do args+=(-screen "$i" "${s}x24"); i=$((i + 1)); done
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER
  export XDG_RUNTIME_DIR=$DESKTOP_DIR/run XDG_CONFIG_HOME=$DESKTOP_DIR/config HOME=$DESKTOP_DIR/home
  mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
  : >"$DESKTOP_DIR/display"
  Xvfb -displayfd 3 "${args[@]}" -dpi 96 -nolisten tcp 3>"$DESKTOP_DIR/display" >"$DESKTOP_DIR/xvfb.log" 2>&1 &
  DESKTOP_XVFB=$!
  desktop_track "$DESKTOP_XVFB"
  for _ in $(seq 100); do [ -s "$DESKTOP_DIR/display" ] && break; sleep 0.05; done
  [ -s "$DESKTOP_DIR/display" ] || { echo "Xvfb did not start:"; cat "$DESKTOP_DIR/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n 1 "$DESKTOP_DIR/display")"

  DESKTOP_WM=$wm
  case $wm in
    openbox)
      openbox --sm-disable >"$DESKTOP_DIR/wm.log" 2>&1 &
      desktop_track $!
      # openbox names itself on the root window once it manages the screen.
      for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
      done ;;
    twm)
      # twm's own start-up file: windows placed at once, not by hand, and the one font a bare
      # X server has everywhere (twm ends when it cannot draw an icon's name).
      {
        printf 'RandomPlacement\nNoGrabServer\nDecorateTransients\n'
        for f in TitleFont MenuFont IconFont IconManagerFont ResizeFont; do printf '%s "fixed"\n' "$f"; done
      } >"$DESKTOP_DIR/twmrc"
      twm -f "$DESKTOP_DIR/twmrc" >"$DESKTOP_DIR/wm.log" 2>&1 &
      desktop_track $!
      # twm says nothing on the root window; it creates its menus once it has taken it over.
      for _ in $(seq 100); do
        [ "$(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\([0-9]*\) child.*/\1/p')" -gt 0 ] 2>/dev/null && break
        sleep 0.05
      done ;;
    none) ;;
    *) echo "desktop_start: unknown window manager $wm" >&2; exit 2 ;;
  esac
  sleep 0.2

  if [ "$pulse" = 1 ]; then
    export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no --system=false \
      --load=module-native-protocol-unix --load="module-null-sink sink_name=desk norewinds=1" >"$DESKTOP_DIR/pa.log" 2>&1 &
    DESKTOP_PULSE=$!
    desktop_track "$DESKTOP_PULSE"
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
    pactl info >/dev/null 2>&1 || { echo "skipped: PulseAudio did not start"; exit 77; }
    pactl set-default-sink desk
  fi
}

desktop_wait_window() {
  local pid=$1 name=${2:-}
  WID=""
  for _ in $(seq 200); do
    if [ -n "$name" ]; then
      WID=$(xdotool search --all --onlyvisible --pid "$pid" --name "$name" 2>/dev/null | head -n 1)
    else
      WID=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    fi
    [ -n "$WID" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# (xwininfo given no window waits for a click on one: an empty id must never reach it.)
desktop_wait_gone() {
  [ -n "${1:-}" ] || return 0
  for _ in $(seq 200); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.05
  done
  return 1
}

desktop_client_size() {
  [ -n "${1:-}" ] || return 1
  xwininfo -id "$1" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}

desktop_frame() {
  local w=${1:-} parent
  [ -n "$w" ] || return 1
  for _ in 1 2 3 4 5 6 7 8; do
    parent=$(xwininfo -id "$w" -tree 2>/dev/null | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] || return 1  # no such window
    case $(xwininfo -id "$parent" -tree | head -n 3) in *"(the root window)"*) printf '%s\n' "$w"; return ;; esac
    w=$parent
  done
  return 1
}

# The position is that of the outer corner of the window's X border, the size counts it too.
desktop_geometry() {
  [ -n "${1:-}" ] || return 1
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } /^  Border width:/ { b = $3 }
    END { print x, y, w + 2 * b, h + 2 * b }'
}
desktop_outer() {
  local frame
  frame=$(desktop_frame "$1") && desktop_geometry "$frame"
}
desktop_inner() { desktop_geometry "$1"; }

desktop_net_state() { [ -n "${1:-}" ] && xprop -id "$1" _NET_WM_STATE | sed 's/^[^=]*= *//; s/^_NET_WM_STATE.*not found.*//'; }

desktop_kill_x() { kill "$DESKTOP_XVFB" 2>/dev/null; }

desktop_shot() { desktop_need import; import -window root "$1"; }

check() {
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

desktop_finish() { exit "$failed"; }
