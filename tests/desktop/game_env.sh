# The game on the private desktop of desktop_env.sh, for test scripts (bash). Source both:
#   . "$(dirname "$0")/desktop_env.sh"; . "$(dirname "$0")/game_env.sh"
#   zorkun_prepare BUILD_DIR   a fresh copy of the program, its sound module and its cues in
#                              $GAME_DIR; the settings file is $INI
#   zorkun_seed [KEY=VALUE]... writes a settings file this version reads: the defaults of the
#                              table below (a placement of 100,80 600x450 px at 96 DPI, 50-shot
#                              games, the name "Маша", a table every game beats), changed by
#                              the given keys
#   zorkun_start [ENV=VALUE]...  starts the program (with those variables) and waits for its
#                              main window: GAME is the process, WID the window; then half a
#                              second more for it to settle, unless SETTLE=0; with MINIMISED=1
#                              it finds the window even though it opens minimised
#   zorkun_menu KEY...         opens the game menu with the Menu key and picks an
#                              item by keys: Down from the top ("Начать игру" is the first), Up
#                              from the bottom ("Выход" last, "О Программе..." before it)
#   zorkun_about               the About window, opened from the menu, in ABOUT
#   zorkun_win_row             plays a 50-shot game to its end: row 1 of the table is won
#   zorkun_wait_end [SECONDS]  waits for the program to end; its exit status in GAME_STATUS
#   ini_has KEY=VALUE          the settings file holds that line (read as Windows-1251, CR LF)
#   ini_value KEY              the value of a key in the settings file
#   twips PIXELS               pixels as twips at 96 DPI

zorkun_prepare() {
  GAME_DIR=$DESKTOP_DIR/game
  mkdir -p "$GAME_DIR"
  cp "$1/zorkun50" "$1/zorkun50-sound.so" "$1"/*.WAV "$GAME_DIR/"
  INI=$GAME_DIR/ZORKUN50.INI
}

twips() { echo $(($1 * 15)); }

zorkun_seed() {
  local -A v=([MeLeft]=1500 [MeTop]=1200 [MeWidth]=9000 [MeHeight]=6750 [MeWindowState]=0 [GameForvard]=0
    [GameSound]=0 [GameType]=0 [CurName]=$'\xcc\xe0\xf8\xe0')
  local kv k i
  for kv in "$@"; do v[${kv%%=*}]=${kv#*=}; done
  {
    printf '[General]\r\nApplication=ZORKUN50 V2.3\r\n'
    for k in MeLeft MeTop MeWidth MeHeight MeWindowState GameForvard GameSound GameType CurName; do
      printf '%s=%s\r\n' "$k" "${v[$k]}"
    done
    printf '\r\n[Liders]\r\n'
    for i in 1 2 3 4 5 6 7 8 9 10; do printf 'LiderName(%d)=\xc7\xee\xf0\xea\xf3\xed\r\nLiderRat(%d)=-32000\r\n' $i $i; done
  } >"$INI"
}

zorkun_start() {
  (cd "$GAME_DIR" && exec env "$@" ./zorkun50) >>"$GAME_DIR/output.log" 2>&1 &
  GAME=$!
  desktop_track "$GAME"
  if [ "${MINIMISED:-0}" = 1 ]; then  # not visible: the window by its name
    WID=""
    for _ in $(seq 200); do
      WID=$(xdotool search --all --pid "$GAME" --name '^Зоркун' 2>/dev/null | head -n 1)
      [ -n "$WID" ] && break
      sleep 0.05
    done
    [ -n "$WID" ] || { echo "no main window; output:"; cat "$GAME_DIR/output.log"; exit 1; }
    return
  fi
  desktop_wait_window "$GAME" '^Зоркун' || { echo "no main window; output:"; cat "$GAME_DIR/output.log"; exit 1; }
  [ "${SETTLE:-1}" = 0 ] || sleep 0.5
}

# The visible windows of the program, one id a line.
zorkun_windows() { xdotool search --onlyvisible --pid "$GAME" 2>/dev/null | sort; }

zorkun_menu() {
  local before tries
  before=$(zorkun_windows | wc -l)
  for tries in 1 2 3 4 5; do
    # The Menu key, with the pointer off the window: the menu opens at the window's corner
    # whatever lies under the pointer (the leaderboard's cover takes right presses), and it
    # stays open under twm, where one opened under the pointer often closes at once as twm
    # moves the keyboard's focus (a bare Qt program's too).
    xdotool mousemove 1 1 windowfocus --sync "$WID" key Menu
    for _ in $(seq 20); do
      [ "$(zorkun_windows | wc -l)" -gt "$before" ] && break 2
      sleep 0.05
    done
  done
  sleep 0.2
  xdotool key "$@"
  sleep 0.5
}

zorkun_about() {
  local main=$WID
  zorkun_menu Up Up Return
  desktop_wait_window "$GAME" '^О Программе'
  ABOUT=$WID
  WID=$main
  [ -n "$ABOUT" ]
}

zorkun_win_row() {
  zorkun_menu Down Return  # "Начать игру"
  # Fifty shots at one point of the play area, well inside the window; the table every game beats.
  # The pointer rests before the first shot: twm loses a press that comes as it enters. The
  # shots take three seconds: fifty misses within one would rate below what the table holds.
  xdotool mousemove --window "$WID" 150 250 sleep 0.3 click --repeat 50 --delay 60 1
  sleep 1
}

zorkun_wait_end() {
  local limit=$((${1:-10} * 20))
  GAME_STATUS=""
  for _ in $(seq "$limit"); do kill -0 "$GAME" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$GAME" 2>/dev/null; then return 1; fi
  wait "$GAME" 2>/dev/null
  GAME_STATUS=$?
}

ini_text() { iconv -f CP1251 -t UTF-8 "$INI" | tr -d '\r'; }
ini_has() { ini_text | grep -qxF -- "$1"; }
ini_value() { ini_text | sed -n "s/^$1=//p" | head -n 1; }
