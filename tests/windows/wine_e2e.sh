#!/usr/bin/env bash
# The Windows zip as a player gets it, under Wine on Xvfb: unpacked, the exe
# started from another directory, its window and title checked against the
# Linux build's offscreen picture, real keys (xdotool) walking the menu,
# Escape ending it with 0; then the zip without font/, and without img/: a
# message box names what is missing before the title, and once it is closed
# the game plays; then at 150 % display scaling (LogPixels 144), where the
# window is 1200x900 and drawn at that size. Also: the exe imports no DLL
# that neither Windows nor the zip has, and carries its icon, version and
# manifest; the zip's licences are .txt files. The game prints its calls
# frame by frame (OLVEND_TRACE=1) on stdout, which Wine passes on, so every
# wait is for what the game drew, with a bounded poll. And the zip's music,
# looped through the exe's SDL2_mixer (music_seam.exe), turns round without a
# gap. Debian's IPAGothic is hidden from Wine's Z: drive throughout (a mount
# namespace of the test's own), so the game has only the zip's copy.
#
# OLVEND_WINE_SHOTS=DIR keeps the screenshots taken on the way there.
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
need_tools wine_e2e xvfb-run xdotool xwininfo import compare unshare wrestool icotool "$wine" "$objdump"
rerun_in_xvfb 1280x1024 "$0" "$@"

# Debian's font folder (IPAGothic, and IPAPGothic beside it) is covered with
# an empty one for Wine, which would find it on its Z: drive; the Linux
# build's reference pictures are drawn where it is uncovered again.
linux_fonts=/usr/share/fonts/opentype/ipafont-gothic
# The inner bash expands $1 and $@, not this one.
# shellcheck disable=SC2016
if [ -z "${OLVEND_WINE_FONTS_HIDDEN:-}" ]; then
    exec env OLVEND_WINE_FONTS_HIDDEN=1 unshare -m bash -c \
        'mount -t tmpfs -o size=64k,mode=755 none "$1" && shift && exec bash "$@"' _ "$linux_fonts" "$0" "$@"
fi
# shellcheck disable=SC2016
with_linux_fonts() { unshare -m bash -c 'umount "$1" && shift && exec "$@"' _ "$linux_fonts" "$@"; }

e2e_name=wine_e2e
# Wine starts a program in seconds, but tens of them on a busy machine.
poll_tries=1800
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
# Texts in Japanese, whatever the machine's locale, as in the pictures
# compared with.
export OLVEND_LANG=ja
trap '"$wineserver" -k 2>/dev/null || true; cleanup' EXIT

# The latest frame drew this (one line of calls per frame).
now_shows() { grep '^{"frame":' "$work/out" | tail -n 1 | grep -qF -- "$1"; }

shots=${OLVEND_WINE_SHOTS:-}
keep_shot() { if [ -n "$shots" ]; then mkdir -p "$shots" && cp "$1" "$shots/$2"; fi; }

# The windows named Olvend: the game's, and a message box's while it is up.
olvend_windows() { xdotool search --onlyvisible --name '^Olvend$' 2>/dev/null || true; }
box_up() { [ "$(olvend_windows | wc -l)" -ge 2 ]; }
# The message box: of the two, the one that is not the game's 800x600.
box_window() {
    local w
    for w in $(olvend_windows); do
        xwininfo -id "$w" | grep -q 'Width: 800$' || { echo "$w"; return 0; }
    done
    return 1
}

# Starts DIR/olvend.exe in DIR, whose start is to show the problems box naming
# each NAME (as the box writes it) before the title and no Linux path; keeps
# a screenshot of it as SHOT; closes it with Return as a player would and
# waits for the title. Then as launch_game: pid and wid set, focus on the game.
launch_with_box() {
    local dir=$1 shot=$2 name
    shift 2
    rm -f "$work/out" "$work/err"
    (cd "$dir" && exec env OLVEND_TRACE=1 "$wine" "$dir/olvend.exe" >"$work/out" 2>"$work/err") &
    pid=$!
    poll "the problems box's text" has_line '{"problemsBox":'
    poll "the problems box" box_up
    ! has_line '{"frame":1,' || fail "the title was shown before the problems box"
    grep '^{"problemsBox":' "$work/out" >"$work/box"
    for name in "$@"; do
        grep -qF -- "$name" "$work/box" || fail "the problems box does not name $name: $(cat "$work/box")"
    done
    ! grep -q '/usr/' "$work/box" "$work/err" || fail "a Linux path is named on Windows"
    box=$(box_window) || fail "no message box besides the game's window"
    import -silent -window root "$work/box.png"
    keep_shot "$work/box.png" "$shot"
    xdotool windowfocus "$box"
    poll "keyboard focus on the box" focused_on "$box"
    xdotool key Return
    poll "the title once the box is closed" has_line '{"frame":1,'
    poll "the box to close" bash -c "! xwininfo -id $box >/dev/null 2>&1 || ! xwininfo -id $box | grep -q IsViewable"
    wid=$(olvend_windows | sed -n 1p)
    xdotool windowfocus "$wid"
    poll "keyboard focus on the game" focused_on "$wid"
}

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
    lower=$(tr '[:upper:]' '[:lower:]' <<<"$dll")
    grep -qE "$system_dlls" <<<"$lower" || [ -f "$game/$dll" ] || fail "olvend.exe needs $dll, which neither Windows nor the zip has"
done < <(awk '/DLL Name:/ { print $3 }' "$work/headers")
for f in img mp3 font/olvend-gothic.ttf font/olvend-cjk-kr.ttf font/README.txt README.txt licenses/VERSIONS.txt licenses/olvend-LICENSE.txt licenses/sdl2.txt; do
    [ -e "$game/$f" ] || fail "the zip has no $f"
done
copyright=$(find "$game" -name '*.copyright')
[ -z "$copyright" ] || fail "the zip holds files Windows cannot open: $copyright"

echo "wine_e2e: the exe's icon, version and manifest"
# The version the zip is named for (olvend-VERSION-windows-x64).
version=$(basename "$game" | sed -E 's/^olvend-(.*)-windows-x64$/\1/')
wrestool -l "$game/olvend.exe" >"$work/resources"
cat "$work/resources"
grep -q -- '--type=14 ' "$work/resources" || fail "olvend.exe has no icon group"
grep -q -- '--type=16 ' "$work/resources" || fail "olvend.exe has no version details"
grep -q -- '--type=24 ' "$work/resources" || fail "olvend.exe has no manifest"
mkdir -p "$work/icon"
wrestool -x --type=14 -o "$work/icon" "$game/olvend.exe"
icotool -l "$work/icon"/* >"$work/icon-sizes"
for size in 16 32 48 256; do
    grep -q -- "--width=$size --height=$size" "$work/icon-sizes" || fail "the icon has no ${size}x$size picture: $(cat "$work/icon-sizes")"
done
# The version details are UTF-16: every other byte dropped, they read as text.
wrestool -x --raw --type=16 "$game/olvend.exe" | tr -d '\0' >"$work/versioninfo"
for key in ProductVersion FileVersion; do
    grep -qa "$key$version" "$work/versioninfo" || fail "the version details have no $key $version"
done
grep -qa 'ProductNameOlvend' "$work/versioninfo" || fail "the version details do not name Olvend"
grep -qa 'LegalCopyright' "$work/versioninfo" || fail "the version details have no copyright"
wrestool -x --raw --type=24 "$game/olvend.exe" | grep -q '<dpiAwareness[^>]*>PerMonitorV2' \
    || fail "the manifest does not declare per-monitor (v2) DPI awareness"

echo "wine_e2e: starting Wine"
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
"$wineserver" -w

# The Linux build's picture of the title (frame 1), drawn offscreen.
printf '3\nclose\n' >"$work/title.txt"
with_linux_fonts "$replay" --assets "$assets" --shot 1="$work/linux-title.png" "$work/title.txt" >/dev/null
with_linux_fonts "$replay" --assets "$assets" --size 1200x900 --shot 1="$work/linux-title-1200.png" "$work/title.txt" >/dev/null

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
keep_shot "$work/wine-title.png" wine-title-100.png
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

grep -q '{"problemsBox":' "$work/out" && fail "a problems box with nothing missing"

# The same game, one folder missing at a time: the box names what, the game
# plays on; Return on the way closed the box, not the title menu.
box_case() {
    local folder=$1 shot=$2
    shift 2
    echo "wine_e2e: no $folder/ in the zip: a message box naming $*, then the game plays"
    rm -rf "$work/cut"
    cp -r "$game" "$work/cut"
    rm -rf "$work/cut/$folder"
    launch_with_box "$work/cut" "$shot" "$@"
    xdotool key Down
    poll "Down to select 操作方法 without $folder/" has_line '["DrawString",320,480,"操作方法","#ffffff"]'
    xdotool key Escape
    wait_game
    [ "$status" = 0 ] || fail "Escape without $folder/ ended with status $status"
}
# A box's file names, as its JSON text in the trace writes the backslash.
# The box speaks the player's language: Japanese here (OLVEND_LANG above).
box_case font wine-box-no-font.png 'font\\olvend-gothic.ttf が見つかりません：文字なしで遊べます。'
box_case img wine-box-no-img.png 'img\\Title 1.jpg が見つかりません：この絵なしで遊べます。' 'img\\MAP.png が見つかりません'
grep -q 'img/Title 1.jpg' "$work/err" || fail "the missing title picture was not reported on stderr"

echo "wine_e2e: at 150 % (LogPixels 144): the window is 1200x900, drawn at that size"
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 || fail "cannot set LogPixels"
"$wineserver" -w
launch_game "$work/elsewhere" "$wine" "$game/olvend.exe"
geometry=$(xwininfo -id "$wid")
grep -q 'Width: 1200$' <<<"$geometry" || fail "client area at 150 % is not 1200 wide: $geometry"
grep -q 'Height: 900$' <<<"$geometry" || fail "client area at 150 % is not 900 high: $geometry"
import -silent -window "$wid" "$work/wine-title-1200.png"
keep_shot "$work/wine-title-1200.png" wine-title-150.png
# Drawn at 1200x900, not 800x600 stretched: as close to the Linux build's
# picture at that size as at 100 %, and measurably farther from its 800x600
# one enlarged (the text's edges blurred).
convert "$work/linux-title.png" -resize 1200x900 "$work/linux-title-stretched.png"
sharp=$(compare -metric AE -fuzz 8% "$work/wine-title-1200.png" "$work/linux-title-1200.png" null: 2>&1 || true)
blurred=$(compare -metric AE -fuzz 8% "$work/wine-title-1200.png" "$work/linux-title-stretched.png" null: 2>&1 || true)
echo "wine_e2e: at 150 % the title differs from the Linux build's at 1200x900 in $sharp of 1080000 pixels, from its 800x600 enlarged in $blurred"
[ "${sharp%% *}" -le 10800 ] 2>/dev/null || fail "the title at 150 % differs from the Linux build's at 1200x900 in $sharp pixels"
[ "${blurred%% *}" -gt $((2 * ${sharp%% *})) ] 2>/dev/null || fail "the title at 150 % is no sharper than 800x600 enlarged ($sharp against $blurred)"
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape at 150 % ended with status $status"

echo "wine_e2e: passed"
