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

fail() {
    echo "$e2e_name: FAILED: $*" >&2
    for f in out err; do
        [ -f "$work/$f" ] && { echo "--- game $f (last lines):" >&2; tail -c 3000 "$work/$f" | cut -c1-400 >&2; }
    done
    exit 1
}

# A command that fails outside a check still says where, with the game's output.
# (Only where failures are not expected: set +e marks the places that are.)
trap '[[ $- == *e* ]] && fail "unexpected failure at line $LINENO: $BASH_COMMAND"' ERR

# Polls (at most ~20 s) until the command succeeds.
poll() {
    local what=$1; shift
    for _ in $(seq 400); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.05
    done
    fail "timed out waiting for: $what"
}

has_line() { grep -qF -- "$1" "$work/out"; }
game_ended() { ! kill -0 "$pid" 2>/dev/null; }
