# shellcheck shell=bash
# Shared by the install and window tests, over the window tests' helpers
# (../e2e_lib.sh: $work, $pid, fail, poll, has_line, game_ended): starting
# and ending the game, frames, window sizes and picture checks (ImageMagick).
# Sourced; the caller sets $e2e_name first.

# shellcheck source=../e2e_lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e_lib.sh"

window_size_is() { [ "$(window_size "$1")" = "$2" ]; }
window_size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# Starts `$game ARGS...` in directory $run; sets pid and wid. The caller
# sets $run and $game.
# shellcheck disable=SC2120,SC2154
start_game() { launch_game "$run" "$game" "$@"; }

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

# Lintian on a package: errors and warnings fail, informational tags are
# printed and allowed.
lintian_clean() {
    local status
    set +e
    lintian --allow-root --display-info --fail-on error,warning "$1" >"$work/lintian" 2>&1
    status=$?
    set -e
    sed "s/^/$e2e_name: lintian: /" "$work/lintian"
    [ "$status" = 0 ] || fail "lintian failed ($status)"
    if grep -q '^[EW]: ' "$work/lintian"; then fail "lintian reports errors or warnings"; fi
}

# True when $1 < $2 (decimal numbers).
less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# Starts a small window manager (openbox) in the X server, as on a desktop,
# and waits until it manages windows; it is stopped at exit, before the X
# server is.
wm=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    if [ -n "$wm" ] && kill -0 "$wm" 2>/dev/null; then kill -TERM "$wm" 2>/dev/null || true; fi
    rm -rf "$work"
}
x_server_answers() { timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK; }
wm_running() { x_server_answers | grep -q 'window id'; }
wm_running_or_gone() { wm_running || ! kill -0 "$wm" 2>/dev/null; }
# Once in about 25 runs the window manager never took the display, and the
# test timed out on it; so the X server must answer first, each xprop is
# bounded (a hung one counts as a miss), and an openbox that has exited, or
# has not taken the display within 10 s, is started again, its log kept.
start_window_manager() {
    poll "the X server" x_server_answers
    local attempt
    for attempt in 1 2 3; do
        echo "--- openbox, start $attempt" >>"$work/wm.log"
        HOME=$work openbox --sm-disable >>"$work/wm.log" 2>&1 &
        wm=$!
        if succeeds_within 200 wm_running_or_gone && wm_running; then return 0; fi
        kill -TERM "$wm" 2>/dev/null || true
        wait "$wm" || echo "--- openbox ended with status $?" >>"$work/wm.log"
    done
    fail "timed out waiting for: the window manager"
}
