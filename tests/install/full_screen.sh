#!/usr/bin/env bash
# Full screen on a 1920x1080 display, under a window manager (openbox) or
# none at all (a kiosk, a bare X session), checked on the window's pixels:
# F11 shows the whole picture scaled 1.8 times, centred between black bars,
# just as the offscreen face draws it at that size; its text is drawn at the
# display's resolution, like the same text drawn unscaled with cells 1.8
# times as high (not a 28-pixel rasterising enlarged); F11 again puts the
# window back where and as large as it was.
#
#   full_screen.sh wm|bare PATH/TO/olvend PATH/TO/olvend-replay PATH/TO/olvend-text-at-size
set -euo pipefail
mode=$1
name=full_screen_$mode

game=$(realpath "$2")
replay=$(realpath "$3")
text_at_size=$(realpath "$4")
pack=$(realpath "$(dirname "$0")/../../assets")
# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
need_tools "$name" xvfb-run xdotool xwininfo xprop openbox import compare convert
rerun_in_xvfb 1920x1080 "$0" "$mode" "$game" "$replay" "$text_at_size"

e2e_name=$name
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
if [ "$mode" = wm ]; then start_window_manager; fi

window_place() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x "," y }'; }
window_place_is() { [ "$(window_place "$1")" = "$2" ]; }
# The share (0..1) of pixels brighter than $2 in picture $1.
bright_share() { convert "$1" -colorspace gray -threshold "$2" -format '%[fx:mean]' info:; }

run=$work/run
mkdir -p "$run"
start_game
let_frames_pass 3
place=$(window_place "$wid")
[ "$(window_size "$wid")" = 800x600 ] || fail "the window did not open at 800x600"

echo "$name: F11 to full screen"
xdotool key F11
poll "full screen" window_size_is "$wid" 1920x1080
# The images and texts are made again for the new scale a few frames after it.
let_frames_pass 8
capture "$wid" "$work/full.png"

# The offscreen face at the display's size: the whole title, 1440x1080,
# 240 pixels of black on either side.
printf '10\n' >"$work/title.txt"
"$replay" --assets "$pack" --size 1920x1080 --shot 5="$work/offscreen.png" "$work/title.txt" >/dev/null
less_than 0.3 "$(brightest "$work/offscreen.png" 1440x1080+240+0)" || fail "the offscreen title is black: no pictures?"
for bar in 240x1080+0+0 240x1080+1680+0; do
    less_than "$(brightest "$work/full.png" "$bar")" 0.02 || fail "no black bar at $bar in full screen"
done
diff=$(rmse "$work/full.png" "$work/offscreen.png")
echo "$name: full screen differs from the offscreen picture at 1920x1080 by $diff"
less_than "$diff" 0.01 || fail "full screen is not the whole picture, scaled and centred (RMSE $diff)"

# "プレイ" (white) is drawn at (320, 450) of the picture: at (240 + 576,
# 810) of the display. Its ink there against the same text drawn with 50-pixel
# cells (28 x 1.8), unscaled, on black.
grep -qF '["DrawString",320,450,"プレイ","#ffffff"]' "$work/out" || fail "the title's first entry is not where this test looks"
"$text_at_size" 50 "プレイ" ffffff "$work/direct.png"
convert "$work/direct.png" -bordercolor black -border 4 "$work/direct.png"
ink=$(convert "$work/direct.png" -trim -format '%w %h %X %Y' info:)
read -r tw th tx ty <<<"$ink"
tx=${tx#+}; ty=${ty#+}
box=$((tw + 4))x$((th + 4))
convert "$work/direct.png" -crop "$box+$((tx - 2))+$((ty - 2))" +repage -colorspace gray "$work/direct-ink.png"
convert "$work/full.png" -crop "$box+$((816 - 4 + tx - 2))+$((810 - 4 + ty - 2))" +repage -colorspace gray "$work/shown.png"
# White over the entry's blue-grey box: how much of each pixel is ink, as
# the grey of the text on black says it.
box_grey=$(convert "$work/shown.png" -format '%[fx:minima]' info:)
convert "$work/shown.png" -fx "max(0, (u - $box_grey) / (1 - $box_grey))" "$work/shown-ink.png"
off=$(compare -metric AE -fuzz 10% "$work/direct-ink.png" "$work/shown-ink.png" null: 2>&1 || true)
share=$(awk -v off="$off" -v w="$((tw + 4))" -v h="$((th + 4))" 'BEGIN { printf "%.4f", off / (w * h) }')
echo "$name: $off of the text's $box pixels differ by more than 10% from the text drawn at 50 pixels ($share)"
less_than "$share" 0.02 || fail "the text in full screen is not drawn at the display's resolution ($off pixels differ)"

echo "$name: F11 back to the window"
xdotool key F11
poll "back in the window" window_size_is "$wid" 800x600
poll "the window back in its place ($place)" window_place_is "$wid" "$place"
# As on the way out: the images and texts are made again for the old scale
# once it has held a few frames, and the game may see the window's new size
# a frame or two after the X server has it (3 frames were too few once,
# under the sanitizers).
let_frames_pass 8
capture "$wid" "$work/back.png"
"$replay" --assets "$pack" --shot 5="$work/unscaled.png" "$work/title.txt" >/dev/null
diff=$(rmse "$work/back.png" "$work/unscaled.png")
less_than "$diff" 0.02 || fail "back in the window, the picture is not the unscaled one (RMSE $diff)"

xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"
echo "$name: passed"
