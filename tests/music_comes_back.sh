#!/usr/bin/env bash
# The sound server ends under the game and starts again, as a desktop's
# does when its sound settings change or a Bluetooth headset connects: the
# game plays on in silence, says so once, and its music is heard again once
# the server is back, for a server killed and one ended politely. The music
# is recorded from the server's null sink.
#
#   music_comes_back.sh PATH/TO/olvend PATH/TO/assets
set -euo pipefail
name=music_comes_back

olvend=$(realpath "$1")
assets=$(realpath "$2")
# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
need_tools $name xvfb-run xdotool pulseaudio parec
rerun_in_xvfb 1024x768 "$0" "$olvend" "$assets"

e2e_name=$name
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=sound_server.sh
. "$(dirname "$0")/sound_server.sh"
trap 'stop_sound_server KILL; cleanup' EXIT

less_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
heard() { less_than 0.02 "$(sound_peak)"; }
went_away_lines() { grep -c 'the audio device went away' "$work/err" || true; }
more_lines_than() { [ "$(went_away_lines)" -gt "$1" ]; }

start_sound_server
# SDL would otherwise try other drivers while the server is gone, and a
# machine's ALSA may have a device of its own.
export SDL_AUDIODRIVER=pulseaudio
launch_game "$assets" "$olvend"
poll "the title music" has_line '["PlayMusic","mp3/title.mp3",3]'
poll_tries=10 poll "the title music heard" heard

for signal in KILL TERM; do
    echo "$name: the sound server ended with SIG$signal"
    lines=$(went_away_lines)
    stop_sound_server "$signal"
    poll "the game to say the device went away" more_lines_than "$lines"
    at=$(frame_count)
    poll "the game to play on" more_frames_than $((at + 60))
    start_sound_server
    back=$(frame_count)
    # The device is looked for every two seconds (120 frames).
    poll_tries=10 poll "the music heard again" heard
    echo "$name: heard again within $(($(frame_count) - back)) frames of the server's return"
done

[ "$(went_away_lines)" = 2 ] || fail "expected one line a loss, got: $(cat "$work/err")"
[ "$(grep -c . "$work/err")" = 2 ] || fail "more said than the two losses: $(cat "$work/err")"
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"
echo "$name: passed"
