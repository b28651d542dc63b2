#!/usr/bin/env bash
# The installer under wine, silently: the program, its cues and the shared-folder mark in
# Program Files, the Start menu entry, the uninstaller and its entry in the system's list; the
# uninstaller removes them all again. Also the portable zip: the program and its cues, nothing else.
#   tests/windows/installer.sh BUILD-DIR
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
setup=$(ls "$build"/zorkun50-*-setup.exe 2>/dev/null | head -n 1)
zip=$(ls "$build"/zorkun50-*.zip 2>/dev/null | head -n 1)
[ -n "$setup" ] && [ -n "$zip" ] || { echo "skipped: no installer built (scripts/windows makes it)"; exit 77; }
command -v unzip >/dev/null || { echo "skipped: unzip is not installed"; exit 77; }
failed=0
check() { if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zorkun50-installer.XXXXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work/zip"
check "the zip holds the program and its cues" \
  test "$(cd "$work/zip" && find . -type f | sort | tr '\n' ' ')" = "./Zorkun50/1.WAV ./Zorkun50/2.WAV ./Zorkun50/3.WAV ./Zorkun50/zorkun50.exe "

# One wine run installs, looks and uninstalls, all in the same prefix; a batch file says what it
# saw. Batch files are read in the OEM code page: the Start menu entry "Зоркун 50.lnk" is found as
# *50.lnk.
cat >"$work/run.bat" <<'BAT'
@echo off
"%~dp0setup.exe" /S
set dir=%ProgramW6432%\Zorkun50
for %%f in (zorkun50.exe 1.WAV 2.WAV 3.WAV zorkun50.shared uninstall.exe) do if exist "%dir%\%%f" echo installed %%f
if exist "%ProgramData%\Microsoft\Windows\Start Menu\Programs\*50.lnk" echo start-menu
echo registry:
reg query "HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorkun50" /v DisplayVersion 2>&1
"%dir%\uninstall.exe" /S _?=%dir%
for %%f in (zorkun50.exe 1.WAV 2.WAV 3.WAV zorkun50.shared) do if exist "%dir%\%%f" echo left %%f
if exist "%ProgramData%\Microsoft\Windows\Start Menu\Programs\*50.lnk" echo left start-menu
echo registry after:
reg query "HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorkun50" /v DisplayVersion 2>&1
echo done
BAT
cp "$setup" "$work/setup.exe"
seen=$(cd "$work" && "$here/wine-run" cmd /c run.bat 2>/dev/null | tr -d '\r')
echo "$seen"
for f in zorkun50.exe 1.WAV 2.WAV 3.WAV zorkun50.shared uninstall.exe; do
  check "installs $f" grep -qx "installed $f" <<<"$seen"
done
check "makes the Start menu entry" grep -qx "start-menu" <<<"$seen"
registry() { sed -n "/^$1\$/,/^registry/p" <<<"$seen" | grep -c 'DisplayVersion.*2\.3\.0'; }
check "registers its uninstaller" test "$(registry registry:)" = 1
check "the uninstaller removes everything it installed" test -z "$(grep '^left' <<<"$seen")"
check "and its entry in the list" test "$(sed -n '/^registry after:$/,$p' <<<"$seen" | grep -c 'DisplayVersion')" = 0
check "the whole run finished" grep -qx "done" <<<"$seen"
exit "$failed"
