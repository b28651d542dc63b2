#!/usr/bin/env bash
# The Win32 front end's tests under wine, on a private X server: wine shows windows only on one.
#   tests/windows/frontend.sh TEST-PROGRAM.exe
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../desktop/desktop_env.sh"
desktop_need wine
desktop_start --wm openbox
"$here/wine-run" "$1" --gtest_brief=1
