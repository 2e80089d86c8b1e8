#!/usr/bin/env bash
# Makes (or finds) a minimal Debian root with Debian's mmdebstrap, from its
# default mirror, kept in a cache like the Windows libraries:
#
#   make-root.sh CACHE_ROOT SUITE build|player    prints the root's path
#
#   build    Debian 11 (bullseye) only: g++ 10, CMake and the headers SDL's
#            back ends are built against (X11, Wayland, OpenGL/EGL,
#            PulseAudio, PipeWire, ALSA, D-Bus, udev), and gettext and
#            Python for the game's language tables. What is built in it
#            needs no glibc newer than Debian 11's 2.31.
#   player   what a desktop has, no more: the X11 client libraries and a
#            sound server's client. No SDL, no fonts, no compiler: the
#            portable build is tried in it.
#
# A second run finds the root and makes nothing; a change to a list below
# makes a new one.
set -euo pipefail

cache=${1:?usage: make-root.sh CACHE_ROOT SUITE build|player}
suite=${2:?usage: make-root.sh CACHE_ROOT SUITE build|player}
kind=${3:?usage: make-root.sh CACHE_ROOT SUITE build|player}

case $kind in
build)
  [ "$suite" = bullseye ] || { echo "make-root.sh: the build root is Debian 11's (bullseye)" >&2; exit 2; }
  packages="g++ cmake make pkg-config gettext python3
    libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev libxss-dev libxfixes-dev libxinerama-dev
    libxkbcommon-dev libwayland-dev wayland-protocols libegl-dev libgl-dev libgles-dev
    libpulse-dev libasound2-dev libpipewire-0.3-dev libdbus-1-dev libudev-dev" ;;
player)
  packages="libx11-6 libxext6 libxcursor1 libxi6 libxrandr2 libxss1 libxfixes3 libxinerama1 libxkbcommon0
    libpulse0" ;;
*) echo "make-root.sh: no root of kind $kind" >&2; exit 2 ;;
esac
packages=$(xargs <<<"$packages" | tr " " ",")  # one comma-separated list

key=$(echo "$suite $kind $packages" | sha256sum | cut -c1-12)
root=$cache/roots/$suite-$kind-$key
if [ -f "$root/.complete" ]; then
  echo "$root"
  exit 0
fi

echo "make-root.sh: making a Debian $suite root ($kind) in $root" >&2
mkdir -p "$cache/roots"
rm -rf "$root" "$root.part"
mmdebstrap --quiet --variant=minbase --mode=root --include="$packages" "$suite" "$root.part" >&2
mv "$root.part" "$root"
touch "$root/.complete"
echo "$root"
