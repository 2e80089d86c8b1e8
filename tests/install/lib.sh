# Shared by the install and window tests, over the window tests' helpers
# (../e2e_lib.sh: $work, $pid, fail, poll, has_line, game_ended): starting
# and ending the game, frames, window sizes and picture checks (ImageMagick).
# Sourced; the caller sets $e2e_name first.

# shellcheck source=../e2e_lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e_lib.sh"

focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
frame_count() { grep -c '^{"frame":' "$work/out" || true; }
more_frames_than() { [ "$(frame_count)" -gt "$1" ]; }
window_size_is() { [ "$(window_size "$1")" = "$2" ]; }
window_size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# Starts `$game ARGS...` in directory $run with the trace on; sets pid and wid.
start_game() {
    rm -f "$work/out" "$work/err"
    (cd "$run" && exec env OLVEND_TRACE=1 "$game" "$@" >"$work/out" 2>"$work/err") &
    pid=$!
    poll "the game window" xdotool search --name '^Olvend$'
    wid=$(xdotool search --name '^Olvend$' | sed -n 1p)  # sed reads all: no SIGPIPE under pipefail
    poll "the first frame" has_line '{"frame":1,'
    xdotool windowfocus "$wid"
    poll "keyboard focus on the game" focused_on "$wid"
}

# Waits for the game to end; sets status.
wait_game() {
    poll "the game to end" game_ended
    set +e
    wait "$pid"
    status=$?
    set -e
    pid=
}

# Lets a few frames pass (counted in the trace), so that what was asked of
# the window has been drawn.
let_frames_pass() {
    local n
    n=$(frame_count)
    poll "$1 more frames" more_frames_than "$((n + $1))"
}

# The window's pixels into $2 (PNG).
capture() { import -window "$1" "$2"; }

# Brightest channel value (0..1) of a region WxH+X+Y of a picture.
brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info:; }

# Normalised RMSE (0..1) between two pictures of one size.
rmse() {
    local out
    out=$(compare -metric RMSE "$1" "$2" null: 2>&1 || true)
    sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' <<<"$out"
}

# True when $1 < $2 (decimal numbers).
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
