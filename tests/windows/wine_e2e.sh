#!/usr/bin/env bash
# The Windows zip as a player gets it, under Wine on Xvfb: unpacked, the exe
# started from another directory, its window and title checked against the
# Linux build's offscreen picture, real keys (xdotool) walking the menu,
# Escape ending it with 0; then the same zip without img/. Also: the exe
# imports no DLL that neither Windows nor the zip has. The game prints its
# calls frame by frame (OLVEND_TRACE=1) on stdout, which Wine passes on, so
# every wait is for what the game drew, with a bounded poll. And the zip's
# music, looped through the exe's SDL2_mixer (music_seam.exe), turns round
# without a gap.
#
#   wine_e2e.sh ZIP PATH/TO/olvend-replay PATH/TO/assets PATH/TO/olvend-music-seam.exe
set -euo pipefail

zip=$(realpath "$1")
replay=$(realpath "$2")
assets=$(realpath "$3")
seam=$(realpath "$4")
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
objdump=x86_64-w64-mingw32-objdump
# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
need_tools wine_e2e xvfb-run xdotool xwininfo import compare "$wine" "$objdump"
rerun_in_xvfb 1024x768 "$0" "$@"

e2e_name=wine_e2e
# shellcheck source=../e2e_lib.sh
. "$(dirname "$0")/../e2e_lib.sh"

# A prefix of its own, removed with $work; no Mono or Gecko prompts, no
# debugger window should something crash, and no sound driver: Xvfb's
# machine has no sound card, and Wine's ALSA driver would fill stderr with
# ALSA's complaints (the game's own one line says there is no device).
# SDL's software renderer: Wine's Direct3D runs on Xvfb's software OpenGL at
# a few frames a second, and what it draws cannot be read back from X; the
# picture is the same.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe,winealsa.drv,winepulse.drv=d"
export SDL_RENDER_DRIVER=software
trap '"$wineserver" -k 2>/dev/null || true; cleanup' EXIT

# The latest frame drew this (one line of calls per frame).
now_shows() { grep '^{"frame":' "$work/out" | tail -n 1 | grep -qF -- "$1"; }

echo "wine_e2e: the exe's imports"
# What every Windows 10/11 has: the system's own DLLs. Anything else must
# be in the zip (this one carries none).
system_dlls='^(kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|version|advapi32|setupapi|shell32|shlwapi|msvcrt|cfgmgr32|hid)\.dll$'
mkdir -p "$work/zip"
cmake -E chdir "$work/zip" cmake -E tar xf "$zip"
game=$(dirname "$(find "$work/zip" -name olvend.exe | head -1)")
[ -f "$game/olvend.exe" ] || fail "no olvend.exe in the zip"
"$objdump" -p "$game/olvend.exe" >"$work/headers"
grep -q 'Magic.*020b' "$work/headers" || fail "olvend.exe is not 64-bit (PE32+)"
grep -q 'Subsystem.*(Windows GUI)' "$work/headers" || fail "olvend.exe is not a GUI program"
while read -r dll; do
    lower=$(tr 'A-Z' 'a-z' <<<"$dll")
    grep -qE "$system_dlls" <<<"$lower" || [ -f "$game/$dll" ] || fail "olvend.exe needs $dll, which neither Windows nor the zip has"
done < <(awk '/DLL Name:/ { print $3 }' "$work/headers")
for f in img mp3 font/ipag.ttf README.txt licenses/VERSIONS.txt; do
    [ -e "$game/$f" ] || fail "the zip has no $f"
done

echo "wine_e2e: starting Wine"
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
"$wineserver" -w

# The Linux build's picture of the title (frame 1), drawn offscreen.
printf '3\nclose\n' >"$work/title.txt"
"$replay" --assets "$assets" --shot 1="$work/linux-title.png" "$work/title.txt" >/dev/null

echo "wine_e2e: the music loops without a gap"
# Each loop is 16 bars, a beat a whole number of samples (as in
# tests/music_loop_test.cpp): the stream must repeat with exactly that period.
# SDL's disk driver stands for the sound card, without waiting between buffers.
mkdir -p "$work/seam"
(cd "$work/seam" && SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 "$wine" "$seam" \
    "$game/mp3/title.mp3" $((64 * 36750)) "$game/mp3/play.mp3" $((64 * 37800)) >"$work/seam.out" 2>"$work/seam.err") \
    || { cat "$work/seam.out" "$work/seam.err" >&2; fail "the music does not loop seamlessly"; }
tr -d '\r' <"$work/seam.out"
rm -rf "$work/seam"

echo "wine_e2e: started elsewhere, window, title, menu, Escape"
mkdir -p "$work/elsewhere"
snapshot() { (cd "$game" && find . -type f -exec sha256sum {} + | sort); }
snapshot >"$work/zip-before"
launch_game "$work/elsewhere" "$wine" "$game/olvend.exe"
[ "$(xdotool getwindowname "$wid")" = "Olvend" ] || fail "caption is not Olvend"
geometry=$(xwininfo -id "$wid")
grep -q 'Width: 800$' <<<"$geometry" || fail "client area is not 800 wide: $geometry"
grep -q 'Height: 600$' <<<"$geometry" || fail "client area is not 600 high: $geometry"
import -silent -window "$wid" "$work/wine-title.png"
# Same pictures, the text in the same cells: a few pixels may differ where
# the two renderers round a scaled edge differently, no more.
differ=$(compare -metric AE -fuzz 8% "$work/wine-title.png" "$work/linux-title.png" "$work/title-diff.png" 2>&1 || true)
echo "wine_e2e: the title differs from the Linux build's in $differ of 480000 pixels"
[ "${differ%% *}" -le 4800 ] 2>/dev/null || fail "the title differs from the Linux build's in $differ pixels (of 480000): $work/title-diff.png"
grep -q '"img/Title 1.jpg"' "$work/out" || fail "the title picture was not drawn"
[ "$(grep -c 'audio' "$work/err" || true)" -le 1 ] || fail "more than one line about audio"
xdotool key Down
poll "Down to select 操作方法" has_line '["DrawString",320,480,"操作方法","#ffffff"]'
xdotool key Return
poll "Return to open how-to-play" has_line '["DrawFormatString",50,100,"#ffffff","十字ボタンで移動だよ！"]'
xdotool key x
poll "X back to the title" now_shows '["DrawString",320,480,"操作方法","#ffffff"]'
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"
[ "$(tail -1 "$work/out" | tr -d '\r')" = '{"shutdown":[["DxLib_End"]]}' ] || fail "DxLib_End did not run last"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote files where it was started: $(ls -A "$work/elsewhere")"
snapshot | cmp -s - "$work/zip-before" || fail "the game changed files beside the exe"

echo "wine_e2e: no img/ in the zip: one line a picture, and the game plays on"
rm -rf "$game/img"
launch_game "$work/elsewhere" "$wine" "$game/olvend.exe"
xdotool key Down
poll "Down to select 操作方法 without pictures" has_line '["DrawString",320,480,"操作方法","#ffffff"]'
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape without pictures ended with status $status"
grep -q 'img/Title 1.jpg' "$work/err" || fail "the missing title picture was not reported on stderr"

echo "wine_e2e: passed"
