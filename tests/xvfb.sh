# shellcheck shell=bash
# The start of every test that needs an X server of its own (Xvfb): check
# the tools it uses, then run the whole test again inside a fresh Xvfb.
# Sourced first thing, before any scratch state is made:
#   . tests/xvfb.sh
#   need_tools NAME TOOL...
#   rerun_in_xvfb WIDTHxHEIGHT "$0" ARG...

# Exits 1 naming the first tool that is not installed.
need_tools() {
    local name=$1 tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$name: $tool is not installed" >&2; exit 1; }
    done
}

# Outside Xvfb: runs SCRIPT ARG... again in one with a screen of that size
# and ends with its status. Inside (the rerun): returns at once. The game
# started there speaks Japanese (OLVEND_LANG=ja) whatever the machine's
# locale, as the pictures it is compared with do.
# The server picks a free display number itself and writes it out
# (-displayfd): picked by the script instead, as xvfb-run -a does, two
# tests started at once could pick the same one, and one of them found no
# display.
rerun_in_xvfb() {
    [ -n "${OLVEND_E2E_IN_XVFB:-}" ] && return 0
    local size=$1 dir server status display
    shift
    dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
    server=$!
    for _ in $(seq 400); do
        [ -s "$dir/display" ] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    display=$(cat "$dir/display")
    if [ -z "$display" ]; then
        echo "rerun_in_xvfb: Xvfb did not start:" >&2
        cat "$dir/log" >&2
        kill -KILL "$server" 2>/dev/null || true
        rm -rf "$dir"
        exit 1
    fi
    set +e
    env -u XAUTHORITY OLVEND_E2E_IN_XVFB=1 OLVEND_LANG=ja DISPLAY=":$display" bash "$@"
    status=$?
    set -e
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
    exit "$status"
}
