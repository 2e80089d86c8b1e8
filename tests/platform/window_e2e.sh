#!/usr/bin/env bash
# The real game binary in a real X server (Xvfb), driven by real key events
# (xdotool). The game runs with OLVEND_TRACE=1, which makes it print its kit
# calls frame by frame on stdout, so every check waits for what the game
# actually drew, with bounded polls.
#
#   window_e2e.sh PATH/TO/olvend PATH/TO/olvend-replay
set -euo pipefail

olvend=$(realpath "$1")
replay=$(realpath "$2")
# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
need_tools window_e2e xvfb-run xdotool xwininfo xprop
rerun_in_xvfb 1024x768 "$0" "$olvend" "$replay"

e2e_name=window_e2e
# shellcheck source=../e2e_lib.sh
. "$(dirname "$0")/../e2e_lib.sh"

lines_count_is() { [ "$(grep -cF -- "$1" "$work/out" || true)" = "$2" ]; }

# No window of the game left: a game that has just ended may still have one
# for a moment, which would be taken for the next game's.
no_game_window() { ! xdotool search --name '^Olvend$' >/dev/null 2>&1; }

# Starts the game in an empty directory with no assets; sets pid and wid.
start_game() {
    poll "the last game's window to go" no_game_window
    rm -rf "$work/run"
    mkdir -p "$work/run"
    launch_game "$work/run" "$olvend"
}

# Frame lines after the last line matching $1.
frames_after() {
    awk -v mark="$1" 'index($0, mark) { n = 0; next } /^\{"frame":/ { n++ } END { print n + 0 }' "$work/out"
}

echo "window_e2e: window, caption, title menu, Escape"
start_game
geometry=$(xwininfo -id "$wid")
grep -q 'Width: 800$' <<<"$geometry" || fail "window is not 800 wide: $geometry"
grep -q 'Height: 600$' <<<"$geometry" || fail "window is not 600 high: $geometry"
[ "$(xdotool getwindowname "$wid")" = "Olvend" ] || fail "caption is not Olvend"
# The game's own icon (packaging/olvend.png, 256x256), not the desktop's default.
icon=$(xprop -id "$wid" -notype -f _NET_WM_ICON 32c '=$0x$1' _NET_WM_ICON)
[ "$icon" = "_NET_WM_ICON=256x256" ] || fail "the window has not the game's icon: $icon"

# M (the window's mute key) on the way: the game never sees it.
xdotool key m
xdotool key Down
poll "Down to select 操作方法" has_line '["DrawString",320,480,"操作方法","#ffffff"]'
xdotool key Return
poll "Return to open how-to-play" has_line '["DrawFormatString",50,100,"#ffffff","十字ボタンで移動だよ！"]'
xdotool key M
poll "frames after M" more_frames_than "$(($(frame_count) + 3))"
xdotool key Escape
wait_game
# The game's calls, frame by frame (repeats once: their number is timing),
# are those of the same keys without M, played by olvend-replay.
calls() { sed -n 's/^{"frame":[0-9]*,.*"calls":/"calls":/p' | uniq; }
calls <"$work/out" >"$work/calls.window"
# (The game, started where there is no pack, draws the source tree's.)
printf '2\n1 Down\n2\n1 Return\n2\n1 Escape\n1\n' |
    "$replay" --trace --assets "$(dirname "$0")/../../assets" - | calls >"$work/calls.replay"
cmp -s "$work/calls.window" "$work/calls.replay" ||
    fail "the game's calls differ from the same keys without M: $(diff "$work/calls.replay" "$work/calls.window" | head -c 600)"
[ "$status" = 0 ] || fail "Escape ended with status $status"
[ "$(tail -1 "$work/out")" = '{"shutdown":[["DxLib_End"]]}' ] || fail "DxLib_End did not run last"
[ -z "$(ls -A "$work/run")" ] || fail "the game wrote files: $(ls -A "$work/run")"
# ALSA says its own piece on a machine without a sound card; the game's is one line.
[ "$(grep -c '^olvend: .*audio' "$work/err" || true)" -le 1 ] || fail "more than one line about audio"

echo "window_e2e: focus holds the loop; SIGTERM in the background ends it"
start_game
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus "$root"
poll "the loop to hold in the background" has_line '{"focus":"lost"}'
xdotool windowfocus "$wid"
poll "the loop to resume" has_line '{"focus":"back"}'
lost_to_back=$(awk '/"focus":"lost"/ { on = 1; next } /"focus":"back"/ { on = 0 } on && /^\{"frame":/ { n++ } END { print n + 0 }' "$work/out")
[ "$lost_to_back" = 0 ] || fail "$lost_to_back frames passed in the background"
poll "frames after focus came back" more_frames_than "$(($(frame_count) + 2))"
xdotool windowfocus "$root"
poll "the loop to hold again" lines_count_is '{"focus":"lost"}' 2
kill -TERM "$pid"
wait_game
[ "$status" = 0 ] || fail "SIGTERM ended with status $status"
[ "$(tail -1 "$work/out")" = '{"shutdown":[["DxLib_End"]]}' ] || fail "DxLib_End did not run after SIGTERM"
[ "$(frames_after '"focus":"lost"')" = 0 ] || fail "a frame passed between losing focus and SIGTERM"

echo "window_e2e: SIGTERM while playing"
start_game
kill -TERM "$pid" || true  # if it is already gone, wait_game reports how it ended
wait_game
[ "$status" = 0 ] || fail "SIGTERM ended with status $status"
[ "$(tail -1 "$work/out")" = '{"shutdown":[["DxLib_End"]]}' ] || fail "DxLib_End did not run after SIGTERM"

echo "window_e2e: no display"
mkdir -p "$work/nodisplay"
set +e
(cd "$work/nodisplay" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$olvend" >"$work/out" 2>"$work/err")
status=$?
set -e
[ "$status" = 1 ] || fail "no display ended with status $status, not 1"
[ "$(wc -l <"$work/err")" = 1 ] || fail "no display should be one line on stderr"
grep -q 'no display' "$work/err" || fail "the reason is not given"
[ -z "$(ls -A "$work/nodisplay")" ] || fail "the game wrote files"

echo "window_e2e: passed"
