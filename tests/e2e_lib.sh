# shellcheck shell=bash
# Shared by the tests that drive the real game binary in Xvfb with xdotool.
# The game runs with OLVEND_TRACE=1, printing its kit calls one line per
# frame on stdout ($work/out), so every wait is for what the game drew,
# with a bounded poll. The caller sets $e2e_name first, and $pid to the
# game's process while it runs; $work is a scratch directory removed at exit.

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2154  # e2e_name: set by the sourcing test
fail() {
    echo "$e2e_name: FAILED: $*" >&2
    # The game's output, and the window manager's where one runs (install/lib.sh).
    for f in out err wm.log; do
        [ -f "$work/$f" ] && { echo "--- $f (last lines):" >&2; tail -c 3000 "$work/$f" | cut -c1-400 >&2; }
    done
    exit 1
}

# A command that fails outside a check still says where, with the game's output.
# (Only where failures are not expected: set +e marks the places that are.)
trap '[[ $- == *e* ]] && fail "unexpected failure at line $LINENO: $BASH_COMMAND"' ERR

# Whether the command succeeds within TRIES tries, 50 ms apart.
succeeds_within() {
    local tries=$1; shift
    for _ in $(seq "$tries"); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    return 1
}

# Polls (at most ~20 s, or poll_tries times 50 ms) until the command succeeds.
poll() {
    local what=$1; shift
    succeeds_within "${poll_tries:-400}" "$@" || fail "timed out waiting for: $what"
}

has_line() { grep -qF -- "$1" "$work/out"; }
game_ended() { ! kill -0 "$pid" 2>/dev/null; }

focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
frame_count() { grep -c '^{"frame":' "$work/out" || true; }
more_frames_than() { [ "$(frame_count)" -gt "$1" ]; }

# Starts BINARY ARGS... in DIR with the trace on, waits for its window and
# first frame and gives it the keyboard; sets pid and wid.
launch_game() {
    local dir=$1; shift
    rm -f "$work/out" "$work/err"
    (cd "$dir" && exec env OLVEND_TRACE=1 "$@" >"$work/out" 2>"$work/err") &
    pid=$!
    # SDL may make its window again when it starts the renderer: the window
    # is the one there once a frame has been drawn.
    poll "the first frame" has_line '{"frame":1,'
    poll "the game window" xdotool search --name '^Olvend$'
    wid=$(xdotool search --name '^Olvend$' | sed -n 1p)  # sed reads all: no SIGPIPE under pipefail
    xdotool windowfocus "$wid"
    poll "keyboard focus on the game" focused_on "$wid"
}

# Waits for the game to end; sets status.
wait_game() {
    poll "the game to end" game_ended
    set +e
    wait "$pid"
    # shellcheck disable=SC2034  # read by the calling test
    status=$?
    set -e
    pid=
}
