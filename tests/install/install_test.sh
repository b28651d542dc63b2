#!/usr/bin/env bash
# Installs the game into a temporary prefix and checks what a desktop gets: the program's folder
# with the cues beside the executable, the launcher, the menu entry, icons and metadata (valid
# where the validators are installed); then starts the installed launcher on Qt's offscreen
# platform and finds the settings written in the user's folder, none beside the program, and the
# sound module opened from beside the program.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.zorkun.Zorkun50
for f in lib/games/zorkun50/zorkun50 lib/games/zorkun50/zorkun50-sound.so lib/games/zorkun50/zorkun50.shared share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg share/doc/zorkun50/copyright \
  share/man/man6/zorkun50.6.gz share/doc/zorkun50/changelog.gz share/games/zorkun50/1.WAV share/games/zorkun50/2.WAV share/games/zorkun50/3.WAV; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "missing the ${size}px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')" = "${size}x${size}" ] ||
    fail "the ${size}px icon has another size"
done
for cue in 1.WAV 2.WAV 3.WAV; do
  cmp -s "$prefix/lib/games/zorkun50/$cue" "$build/$cue" || fail "$cue is not beside the program"
done
[ -x "$prefix/lib/games/zorkun50/zorkun50" ] || fail "the program is not executable"
launcher=$prefix/bin/zorkun50
[ -L "$launcher" ] || fail "no launcher in bin/"
[ "$(realpath "$launcher")" = "$(realpath "$prefix/lib/games/zorkun50/zorkun50")" ] || fail "the launcher leads elsewhere"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the menu entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null || fail "the metainfo is not valid"
fi
grep -q '^Icon='"$id"'$' "$prefix/share/applications/$id.desktop" || fail "the menu entry names another icon"

# Two users, each with a home of their own, start the installed game from the launcher.
for user in anna boris; do
  home=$work/home-$user
  mkdir -p "$home"
  env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen ZORKUN50_EXIT_AFTER_FIRST_FRAME=1 \
    timeout 20 "$launcher" >/dev/null 2>&1 || fail "the installed game did not start and close for $user"
  ini=$home/.config/zorkun50/ZORKUN50.INI
  [ -f "$ini" ] || fail "no settings in $user's configuration folder"
  [ "$(tr -cd '\n' <"$ini" | wc -c)" = 33 ] || fail "$user's settings file has not 33 lines"
  sed -n 2p "$ini" | grep -q $'^Application=ZORKUN50 V2.3\r$' || fail "$user's file has another version line"
done
printf 'MeWidth=9000\r\n' >>"$work/home-anna/.config/zorkun50/ZORKUN50.INI"
cmp -s "$work/home-boris/.config/zorkun50/ZORKUN50.INI" "$work/home-anna/.config/zorkun50/ZORKUN50.INI" &&
  fail "the two users share one file"
XDG_CONFIG_HOME=$work/xdg QT_QPA_PLATFORM=offscreen ZORKUN50_EXIT_AFTER_FIRST_FRAME=1 timeout 20 "$launcher" \
  >/dev/null 2>&1 || fail "the game did not start with XDG_CONFIG_HOME set"
[ -f "$work/xdg/zorkun50/ZORKUN50.INI" ] || fail "XDG_CONFIG_HOME is not followed"
# After its first frame the installed game opens the sound module from beside itself.
env -u XDG_CONFIG_HOME HOME="$work/home-anna" QT_QPA_PLATFORM=offscreen "$launcher" >/dev/null 2>&1 &
game=$!
module=$(realpath "$prefix/lib/games/zorkun50/zorkun50-sound.so")
for _ in $(seq 200); do grep -qF "$module" "/proc/$game/maps" 2>/dev/null && break; sleep 0.05; done
grep -qF "$module" "/proc/$game/maps" 2>/dev/null || { kill "$game"; fail "the installed game did not open its sound module"; }
kill "$game"
wait "$game" 2>/dev/null || true
ls "$prefix/lib/games/zorkun50" | grep -qv -E '^(zorkun50|zorkun50-sound\.so|zorkun50\.shared|[123]\.WAV)$' &&
  fail "something was written beside the installed program: $(ls "$prefix/lib/games/zorkun50")"
echo "install test: layout, validators, two users and XDG_CONFIG_HOME all as expected"
