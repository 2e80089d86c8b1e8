# shellcheck shell=bash
# A PulseAudio sound server of the test's own, playing into a null sink
# ("olvend"), whose sound the test records; for the tests that listen to
# the game. Sourced after ../e2e_lib.sh (or anything that sets $work and
# poll). Exports PULSE_SERVER, so the game started after plays into it.
#   start_sound_server     starts it (again, after stop_sound_server)
#   stop_sound_server SIG  ends it with that signal, as a desktop's does
#   sound_peak             the peak of a second of its sound, 0..1

# shellcheck disable=SC2154  # work: set by e2e_lib.sh
sound=
start_sound_server() {
    mkdir -p "$work/pulse"
    HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse PULSE_RUNTIME_PATH=$work/pulse XDG_CONFIG_HOME=$work/pulse \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr --log-level=error \
        --load="module-null-sink sink_name=olvend" \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" 2>>"$work/pulse.log" &
    sound=$!
    poll "the sound server" test -S "$work/pulse/native"
    export PULSE_SERVER=unix:$work/pulse/native
}

stop_sound_server() {
    kill "-$1" "$sound" 2>/dev/null || true
    wait "$sound" 2>/dev/null || true
    sound=
    rm -f "$work/pulse/native"
}

sound_peak() {
    timeout 20 parec --raw --format=s16le --rate=44100 --channels=2 -d olvend.monitor 2>/dev/null |
        head -c 176400 >"$work/sound.raw" || true
    /usr/bin/python3 -c '
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
print(max((abs(s) for s in samples), default=0) / 32768 if len(samples) >= 88200 else 0)' "$work/sound.raw"
}
