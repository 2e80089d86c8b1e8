#!/usr/bin/env bash
# The Linux downloads as players get them: the portable tarball, for x86-64
# or 64-bit ARM, and the arm64 Debian package.
#
# The tarball's binary needs no glibc symbol newer than 2.31 and no shared
# library but glibc's. Then, unpacked, it is played in clean minimal roots of
# Debian 11, 12 and 13 (made with mmdebstrap, cached) that hold what a
# desktop has and no more: the X11 client libraries and PulseAudio's
# client; no SDL, no fonts, no compiler.
#
# The package is lintian clean, for arm64, with versioned Depends on the
# SDL2 family; it is unpacked into a clean Debian 12 root that holds its
# Depends and nothing else that a desktop lacks, and played there once.
#
# In each root, started from an unrelated directory, under Xvfb: its title
# equals the offscreen shot of the title, its music plays into a PulseAudio
# null sink, Escape ends it with 0, and it has written nothing. The arm64
# game runs under Debian's qemu-user (tests/linux/fetch-qemu.sh), in roots
# of arm64 libraries only unpacked, with no Mesa: what it shows of speed is
# the emulator's, not an ARM machine's.
#
#   portable_e2e.sh DOWNLOAD OLVEND_REPLAY PACK [SUITE...]
#
# DOWNLOAD: olvend-VERSION-linux-x86_64.tar.gz, olvend-VERSION-linux-arm64.tar.gz
# or olvend_VERSION_arm64.deb. OLVEND_LINUX_CACHE: where the roots and the
# emulator are kept (default ~/.cache/olvend-linux).
set -euo pipefail
name=portable_e2e

download=$(realpath "$1")
replay=$(realpath "$2")
pack=$(realpath "$3")
shift 3
suites=("$@")
case $download in
*.tar.gz) form=tarball arch=${download##*-linux-} arch=${arch%.tar.gz}
  [ ${#suites[@]} -gt 0 ] || suites=(bullseye bookworm trixie) ;;
*.deb) form=deb arch=$(dpkg-deb -f "$download" Architecture)
  [ ${#suites[@]} -gt 0 ] || suites=(bookworm) ;;
*) echo "$name: $download is neither a tarball nor a .deb" >&2; exit 2 ;;
esac
name=$name-$form-$arch
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# shellcheck source=../xvfb.sh
. "$here/../xvfb.sh"
need_tools "$name" readelf dpkg-deb mmdebstrap unshare pulseaudio parec xdotool import compare convert
if [ $form = deb ]; then need_tools "$name" lintian; fi
rerun_in_xvfb 1024x768 "$0" "$download" "$replay" "$pack" "${suites[@]}"

e2e_name=$name
# shellcheck source=../install/lib.sh
. "$here/../install/lib.sh"
cache=${OLVEND_LINUX_CACHE:-$HOME/.cache/olvend-linux}

# shellcheck source=../sound_server.sh
. "$here/../sound_server.sh"
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
    if [ -n "$sound" ] && kill -0 "$sound" 2>/dev/null; then kill -TERM "$sound" 2>/dev/null || true; fi
    rm -rf "$work"
}

# What differs between the architectures: the roots', glibc's loader, and
# how the game is started.
case $arch in
x86_64 | amd64) root_arch=amd64 loader=ld-linux-x86-64.so.2 machine='Advanced Micro Devices X86-64' emulator=() ;;
arm64) root_arch=arm64 loader=ld-linux-aarch64.so.1 machine=AArch64
    emulator=(--emulator "$("$here/fetch-qemu.sh" "$cache")") ;;
*) fail "no architecture $arch" ;;
esac

# The game's binary, from the download.
mkdir -p "$work/unpacked"
if [ $form = tarball ]; then
    tar -xzf "$download" -C "$work/unpacked"
    folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
    binary=$folder/olvend
else
    dpkg-deb -x "$download" "$work/unpacked"
    binary=$work/unpacked/usr/games/olvend
fi
[ -x "$binary" ] || fail "the download has no olvend where players start it"
[ "$(readelf -h "$binary" | sed -n 's/^ *Machine: *//p')" = "$machine" ] || fail "olvend is not built for $arch"

if [ $form = tarball ]; then
    echo "$name: the libraries and glibc versions it needs"
    newest=$(readelf -V -W "$binary" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
    echo "$name: the newest glibc symbol version it needs is $newest"
    [ "$(printf '%s\n2.31\n' "$newest" | sort -V | tail -1)" = 2.31 ] || fail "it needs glibc $newest, newer than 2.31"
    needed=$(readelf -d "$binary" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
    echo "$name: it needs $(echo "$needed" | xargs)"
    for library in $needed; do
        case $library in
        libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | librt.so.1 | "$loader") ;;
        *) fail "it needs $library, which is not glibc's" ;;
        esac
    done
else
    echo "$name: lintian"
    lintian_clean "$download"
    [ "$(dpkg-deb -f "$download" Architecture)" = arm64 ] || fail "the package is not for arm64"
    depends=$(dpkg-deb -f "$download" Depends)
    echo "$name: Depends: $depends"
    for package in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0; do
        grep -qE "(^|, )${package//+/\\+} \(>= [0-9][^)]*\)(,|$)" <<<"$depends" ||
            fail "Depends does not name $package with a version"
    done
    # The packages a root needs for it: Depends' names, alternatives but the first left out.
    depends_names=$(sed -E 's/ *\([^)]*\)//g; s/ *\|[^,]*//g; s/,/ /g' <<<"$depends")
fi

echo "$name: the offscreen title"
printf '10\n' >"$work/title.txt"
"$replay" --lang ja --assets "$pack" --shot 5="$work/offscreen.png" "$work/title.txt" >/dev/null
less_than 0.3 "$(brightest "$work/offscreen.png" 800x600+0+0)" || fail "the offscreen title is black: no pictures?"

# A sound server of the test's own, playing into a null sink.
start_sound_server

binds=(--bind "$work" --bind /tmp/.X11-unix)
[ -n "${XAUTHORITY:-}" ] && binds+=(--bind "$(dirname "$XAUTHORITY")")
for suite in "${suites[@]}"; do
    if [ $form = tarball ]; then
        root=$("$source_dir/packaging/linux/make-root.sh" "$cache" "$suite" player "$root_arch")
        for absent in 'libSDL2*' cc gcc g++; do
            [ -z "$(find "$root/usr/lib" "$root/usr/bin" -name "$absent")" ] || fail "the $suite root has $absent: not a clean root"
        done
        [ -z "$(find "$root/usr/share" -name '*.ttf' -o -name '*.otf' | head -1)" ] || fail "the $suite root has fonts"
        game=$folder/olvend
    else
        # The package unpacked into a copy of the root (links to the kept
        # one's files where the file system allows), where it is installed.
        # shellcheck disable=SC2086  # one name a word
        kept=$("$source_dir/packaging/linux/make-root.sh" "$cache" "$suite" player "$root_arch" $depends_names)
        root=$work/root-$suite
        cp -al "$kept" "$root" 2>/dev/null || { rm -rf "$root"; cp -a "$kept" "$root"; }
        dpkg-deb -x "$download" "$root"
        [ -z "$(find "$root/usr/bin" -name cc -o -name gcc -o -name g++)" ] || fail "the $suite root has a compiler"
        folder=$root/usr/share/games/olvend
        game=/usr/games/olvend
    fi
    # Mesa's drivers would bring LLVM into the emulated game, many times
    # slower than a real machine's; a desktop without them is one SDL plays on.
    if [ "$root_arch" = arm64 ] && [ -n "$(find "$root" -name '*_dri.so' -o -name 'libLLVM*' | head -1)" ]; then
        fail "the $suite root has Mesa's drivers"
    fi
    run=$work/elsewhere-$suite
    mkdir -p "$run"
    before=$(cd "$folder" && find . -printf '%p %s %T@\n' | sort | sha256sum)

    echo "$name: Debian $suite: started from another directory"
    launch_game "$work" "$source_dir/packaging/linux/in-root.sh" "$root" "${binds[@]}" --cd "$run" "${emulator[@]}" -- "$game"
    let_frames_pass 5
    capture "$wid" "$work/title-$suite.png"
    [ "$(identify -format '%wx%h' "$work/title-$suite.png")" = 800x600 ] || fail "$suite: the window is not 800x600"
    diff=$(rmse "$work/title-$suite.png" "$work/offscreen.png")
    echo "$name: Debian $suite: the title differs from the offscreen shot by $diff"
    less_than "$diff" 0.01 || fail "$suite: the window's title is not the offscreen one (RMSE $diff)"
    [ -n "${OLVEND_E2E_SHOTS:-}" ] && cp "$work/title-$suite.png" "$OLVEND_E2E_SHOTS/$name-$suite.png"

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
