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
rerun_in_xvfb() {
    [ -n "${OLVEND_E2E_IN_XVFB:-}" ] && return 0
    local size=$1
    shift
    exec env OLVEND_E2E_IN_XVFB=1 OLVEND_LANG=ja xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" bash "$@"
}
