#!/usr/bin/env bash
# The game window resized and switched to full screen in a real X server
# (Xvfb), checked on its pixels: the 800x600 picture stays whole, scaled to
# fit with its shape kept, black bars on the two spare sides. F11 and
# Alt+Return switch full screen on and off, and Alt+Return is not also a
# Return press for the game (on the title it would start a play). Full
# screen is the window manager's to grant, so a small one (openbox) runs in
# the X server, as on a desktop. In full screen, twice the game's size, the
# room is drawn from the pack's 2x pictures.
#
#   window_scaling.sh PATH/TO/olvend
set -euo pipefail
name=window_scaling

game=$(realpath "$1")
# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
need_tools $name xvfb-run xdotool xwininfo xprop openbox import compare convert identify
rerun_in_xvfb 1600x1200 "$0" "$game"

e2e_name=$name
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
start_window_manager

# Bars: nothing brighter than a trace of noise.
dark() { less_than "$(brightest "$1" "$2")" 0.02 || fail "not a black bar at $2 of $(basename "$1")"; }
# The picture region $2 of a capture, brought back to 800x600, against the
# unscaled picture.
same_picture() {
    local diff
    convert "$1" -crop "$2" +repage -resize '800x600!' "$work/region.png"
    diff=$(rmse "$work/region.png" "$work/unscaled.png")
    echo "$name: $(basename "$1") region $2 differs from the unscaled picture by $diff"
    less_than "$diff" "$3" || fail "the picture at $2 is not the whole unscaled picture (RMSE $diff)"
}
# After a switch the window manager gives the window the keyboard again,
# and SDL, reading that, takes the keyboard's state as the X server has it
# by then, which for keys sent a moment later can be after they were let go
# (xdotool's Alt, down and up within a millisecond, came out as no Alt at
# all before a Return). So keys are sent only once the X server has the
# focus on the window and the game has run frames since: its events are
# read.
settled_in_the_window() {
    poll "keyboard focus on the game" focused_on "$wid"
    let_frames_pass 5
}
resize_to() {
    xdotool windowsize "$wid" "${1%x*}" "${1#*x}"
    poll "the window at $1" window_size_is "$wid" "$1"
    # The images and texts are made again for a new scale a few frames after it.
    let_frames_pass 8
}

run=$work/run
mkdir -p "$run"
start_game
let_frames_pass 3
capture "$wid" "$work/unscaled.png"
[ "$(identify -format '%wx%h' "$work/unscaled.png")" = 800x600 ] || fail "the window did not open at 800x600"
less_than 0.3 "$(brightest "$work/unscaled.png" 800x600+0+0)" || fail "the title is black: no pictures?"

echo "$name: wider window, bars left and right"
resize_to 1200x600
capture "$wid" "$work/wide.png"
dark "$work/wide.png" 195x600+0+0
dark "$work/wide.png" 195x600+1005+0
same_picture "$work/wide.png" 800x600+200+0 0.02

echo "$name: taller window at another scale, bars above and below"
resize_to 1000x900
capture "$wid" "$work/tall.png"
dark "$work/tall.png" 1000x70+0+0
dark "$work/tall.png" 1000x70+0+830
same_picture "$work/tall.png" 1000x750+0+75 0.08

echo "$name: F11 to full screen and back"
xdotool key F11
poll "full screen" window_size_is "$wid" 1600x1200
let_frames_pass 8
capture "$wid" "$work/full.png"
same_picture "$work/full.png" 1600x1200+0+0 0.08
xdotool key F11
poll "back in the window" window_size_is "$wid" 1000x900
settled_in_the_window

echo "$name: Alt+Return to full screen and back, not a Return for the title menu"
xdotool key alt+Return
poll "full screen" window_size_is "$wid" 1600x1200
settled_in_the_window
xdotool key alt+Return
poll "back in the window" window_size_is "$wid" 1000x900
settled_in_the_window
has_line '"mp3/play.mp3"' && fail "Alt+Return started a play from the title"

echo "$name: Return alone still starts the play"
xdotool key Return
poll "the play to start" has_line '["PlayMusic","mp3/play.mp3",3]'

# Full screen on this 1600x1200 display is twice the game's size: the room
# is drawn from the pack's 2x pictures, pixel for pixel, outside the boy and
# the texts (the last frame's calls say where they are).
echo "$name: the room in full screen at 1600x1200 is the 2x picture"
xdotool key F11
poll "full screen" window_size_is "$wid" 1600x1200
let_frames_pass 8
capture "$wid" "$work/room.png"
covered=$(tail -n 1 "$work/out" | /usr/bin/python3 -c '
import json, sys
for call in json.loads(sys.stdin.read())["calls"]:
    if call[0] == "DrawGraph" and "shuzinkou" in call[3]:
        print(f"rectangle {call[1] * 2},{call[2] * 2} {call[1] * 2 + 99},{call[2] * 2 + 159}")
    elif call[0] == "DrawString":
        rows = call[3].count("\n") + 1
        print(f"rectangle {call[1] * 2},{call[2] * 2} 1599,{(call[2] + 29 * rows) * 2 + 1}")')
grep -q shuzinkou <<<"$(tail -n 1 "$work/out")" || fail "no boy in the last frame drawn"
convert "$work/room.png" -fill black -draw "$covered" "$work/room-shown.png"
convert "$(dirname "$0")/../../assets/img@2x/MAP.png" -fill black -draw "$covered" "$work/room-2x.png"
off=$(compare -metric AE "$work/room-shown.png" "$work/room-2x.png" null: 2>&1 || true)
echo "$name: $off pixels of the room differ from img@2x/MAP.png outside the boy and the texts"
[ "$off" = 0 ] || fail "the full-screen room is not the 2x picture ($off pixels differ)"
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"

echo "$name: passed"
