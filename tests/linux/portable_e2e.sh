#!/usr/bin/env bash
# The portable Linux tarball as players get it. Its binary needs no glibc
# symbol newer than 2.31 and no shared library but glibc's. Then, unpacked,
# it is played in clean minimal roots of Debian 11, 12 and 13 (made with
# mmdebstrap, cached) that hold what a desktop has and no more: the X11
# client libraries and PulseAudio's client; no SDL, no fonts, no compiler.
# In each, started from an unrelated directory, under Xvfb: its title
# equals the offscreen shot of the title, its music plays into a PulseAudio
# null sink, Escape ends it with 0, and it has written nothing.
#
#   portable_e2e.sh TARBALL OLVEND_REPLAY PACK [SUITE...]
#
# OLVEND_LINUX_CACHE: where the roots are kept (default ~/.cache/olvend-linux).
set -euo pipefail
name=portable_e2e

tarball=$(realpath "$1")
replay=$(realpath "$2")
pack=$(realpath "$3")
shift 3
suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(bullseye bookworm trixie)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# shellcheck source=../xvfb.sh
. "$here/../xvfb.sh"
need_tools $name objdump mmdebstrap unshare pulseaudio parec xdotool import compare convert
rerun_in_xvfb 1024x768 "$0" "$tarball" "$replay" "$pack" "${suites[@]}"

e2e_name=$name
# shellcheck source=../install/lib.sh
. "$here/../install/lib.sh"
cache=${OLVEND_LINUX_CACHE:-$HOME/.cache/olvend-linux}

sound=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    if [ -n "$sound" ] && kill -0 "$sound" 2>/dev/null; then kill -TERM "$sound" 2>/dev/null || true; fi
    rm -rf "$work"
}

mkdir -p "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
game=$folder/olvend
[ -x "$game" ] || fail "the tarball has no olvend at the top of its folder"

echo "$name: the libraries and glibc versions it needs"
newest=$(objdump -T "$game" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
echo "$name: the newest glibc symbol version it needs is $newest"
[ "$(printf '%s\n2.31\n' "$newest" | sort -V | tail -1)" = 2.31 ] || fail "it needs glibc $newest, newer than 2.31"
needed=$(objdump -p "$game" | awk '/NEEDED/ { print $2 }')
echo "$name: it needs $(echo "$needed" | xargs)"
for library in $needed; do
    case $library in
    libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | librt.so.1 | ld-linux-x86-64.so.2) ;;
    *) fail "it needs $library, which is not glibc's" ;;
    esac
done

echo "$name: the offscreen title"
printf '10\n' >"$work/title.txt"
"$replay" --lang ja --assets "$pack" --shot 5="$work/offscreen.png" "$work/title.txt" >/dev/null
less_than 0.3 "$(brightest "$work/offscreen.png" 800x600+0+0)" || fail "the offscreen title is black: no pictures?"

# A sound server of the test's own, playing into a null sink.
mkdir -p "$work/pulse"
HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse PULSE_RUNTIME_PATH=$work/pulse XDG_CONFIG_HOME=$work/pulse \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=stderr --log-level=error \
    --load="module-null-sink sink_name=olvend" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" 2>"$work/pulse.log" &
sound=$!
poll "the sound server" test -S "$work/pulse/native"
export PULSE_SERVER=unix:$work/pulse/native

# The peak of a second of the null sink's sound, 0..1.
sound_peak() {
    timeout 20 parec --raw --format=s16le --rate=44100 --channels=2 -d olvend.monitor 2>/dev/null | head -c 176400 >"$work/sound.raw" || true
    /usr/bin/python3 -c '
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
print(max((abs(s) for s in samples), default=0) / 32768 if len(samples) >= 88200 else 0)' "$work/sound.raw"
}

binds=(--bind "$work" --bind /tmp/.X11-unix)
[ -n "${XAUTHORITY:-}" ] && binds+=(--bind "$(dirname "$XAUTHORITY")")
for suite in "${suites[@]}"; do
    root=$("$source_dir/packaging/linux/make-root.sh" "$cache" "$suite" player)
    for absent in 'libSDL2*' cc gcc g++; do
        [ -z "$(find "$root/usr/lib" "$root/usr/bin" -name "$absent")" ] || fail "the $suite root has $absent: not a clean root"
    done
    [ -z "$(find "$root/usr/share" -name '*.ttf' -o -name '*.otf' | head -1)" ] || fail "the $suite root has fonts"
    run=$work/elsewhere-$suite
    mkdir -p "$run"
    before=$(cd "$folder" && find . -printf '%p %s %T@\n' | sort | sha256sum)

    echo "$name: Debian $suite: started from another directory"
    launch_game "$work" "$source_dir/packaging/linux/in-root.sh" "$root" "${binds[@]}" --cd "$run" -- "$game"
    let_frames_pass 5
    capture "$wid" "$work/title-$suite.png"
    [ "$(identify -format '%wx%h' "$work/title-$suite.png")" = 800x600 ] || fail "$suite: the window is not 800x600"
    diff=$(rmse "$work/title-$suite.png" "$work/offscreen.png")
    echo "$name: Debian $suite: the title differs from the offscreen shot by $diff"
    less_than "$diff" 0.01 || fail "$suite: the window's title is not the offscreen one (RMSE $diff)"

    peak=$(sound_peak)
    echo "$name: Debian $suite: the null sink's peak over a second: $peak"
    less_than 0.02 "$peak" || fail "$suite: no music reached the sound server"

    xdotool key Escape
    wait_game
    [ "$status" = 0 ] || fail "$suite: Escape ended the game with $status"
    if grep -E 'cannot|no audio|no MP3|looked for' "$work/err" >&2; then
        fail "$suite: the game named a problem"
    fi
    [ -z "$(ls -A "$run")" ] || fail "$suite: the game wrote in the directory it was started from: $(ls -A "$run")"
    [ "$(cd "$folder" && find . -printf '%p %s %T@\n' | sort | sha256sum)" = "$before" ] \
        || fail "$suite: the game changed its own folder"
    echo "$name: Debian $suite: passed"
done
echo "$name: passed"
