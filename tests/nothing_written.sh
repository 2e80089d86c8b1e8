#!/usr/bin/env bash
# A whole play of the real game, from the title through the sleep ending and
# back to the title's exit, in a directory holding only the asset pack: when
# it ends, nothing in that directory has been created, changed or removed.
# The route relies only on walls and furniture stopping the player, so it
# does not depend on how many frames each key is held.
#
#   nothing_written.sh PATH/TO/olvend PATH/TO/assets
set -euo pipefail

olvend=$(realpath "$1")
assets=$(realpath "$2")
# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need_tools nothing_written xvfb-run xdotool
rerun_in_xvfb 1024x768 "$0" "$olvend" "$assets"

e2e_name=nothing_written
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
# The latest frame drew this (the trace prints one line of calls per frame).
now_shows() { grep '^{"frame":' "$work/out" | tail -n 1 | grep -qF -- "$1"; }
press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.1
}
snapshot() { (cd "$work/run" && find . -printf '%p %y %s %T@ %m\n' | sort && find . -type f -exec sha256sum {} + | sort); }

mkdir -p "$work/run"
cp -r "$assets/img" "$assets/mp3" "$work/run/"
snapshot >"$work/before"

launch_game "$work/run" "$olvend"
poll "the title" has_line '"img/Title 1.jpg"'

press Return                       # プレイ
poll "the monologue" has_line '"僕は北見　歩。\n'
press Return                       # dismiss it
# Right to the wall, up the wall past the bed's foot to the top, then one
# step left into the bed, which turns him towards it.
xdotool keydown Right; poll "the right wall" now_shows '["DrawGraph",492,320,'; xdotool keyup Right
xdotool keydown Up; poll "the top wall" now_shows '["DrawGraph",492,160,'; xdotool keyup Up
press Left
poll "facing the bed" now_shows '["DrawTurnGraph",492,160,'
press Return
poll "the bed's prompt" has_line '["DrawString",500,480,"はい","#ffffff"]'
press Return
poll "the first page" has_line '"今日は寝ることにした。"'
for page in "明日もまた勉強漬けの" "終わりの見えない毎日が" "clear1 繰り返し"; do
    press Return
    poll "$page" has_line "$page"
done
press Return
poll "back on the title" now_shows '"img/Title 1.jpg"'
press Down
press Down
poll "ゲーム終了 selected" has_line '["DrawString",320,510,"ゲーム終了","#ffffff"]'
press Return
wait_game
[ "$status" = 0 ] || fail "the game ended with status $status"

snapshot >"$work/after"
diff -u "$work/before" "$work/after" >&2 || fail "the game changed its directory"
echo "nothing_written: passed"
