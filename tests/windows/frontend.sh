#!/usr/bin/env bash
# The Win32 front end's tests under wine, on a private X server (wine shows windows only on
# one): at 96 DPI, then with the desktop at 144 DPI, where every size in pixels grows by half.
#   tests/windows/frontend.sh TEST-PROGRAM.exe
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../desktop/desktop_env.sh"
desktop_need wine
desktop_start --wm openbox
"$here/wine-run" "$1" --gtest_brief=1 || failed=1
ZORKUN_WINE_DPI=144 ZORKUN_EXPECT_DPI=144 "$here/wine-run" "$1" --gtest_brief=1 || failed=1
desktop_finish
