#!/usr/bin/env bash
# Makes (or finds) a minimal Debian root with Debian's mmdebstrap, from its
# default mirror, kept in a cache like the Windows libraries:
#
#   make-root.sh CACHE_ROOT SUITE KIND [ARCH [PACKAGE...]]   prints the root's path
#
#   build      Debian 11 (bullseye) only: g++ 10, CMake and the headers SDL's
#              back ends are built against (X11, Wayland, OpenGL/EGL,
#              PulseAudio, PipeWire, ALSA, D-Bus, udev), and gettext and
#              Python for the game's language tables. What is built in it
#              needs no glibc newer than Debian 11's 2.31. For arm64, the
#              root is amd64 with arm64 beside it: Debian's cross compiler
#              (aarch64-linux-gnu-g++ 10) and the same headers and libraries
#              for arm64.
#   deb-build  Debian 12 (bookworm), arm64 only: the cross compiler (g++ 12)
#              and Debian's own SDL2 family for arm64, for the arm64 .deb,
#              with dpkg-shlibdeps to give it its Depends.
#   player     what a desktop has, no more: the X11 client libraries and a
#              sound server's client, and the PACKAGEs named. No SDL, no
#              fonts, no compiler: the portable build is tried in it. For
#              arm64, only unpacked (mmdebstrap's extract variant): nothing
#              in it is run but the game, under qemu-user (in-root.sh
#              --emulator).
#
# ARCH is amd64 (the default) or arm64. A second run finds the root and makes
# nothing; a change to a list below makes a new one.
set -euo pipefail

usage="usage: make-root.sh CACHE_ROOT SUITE build|deb-build|player [amd64|arm64 [PACKAGE...]]"
cache=${1:?$usage}
suite=${2:?$usage}
kind=${3:?$usage}
arch=${4:-amd64}
shift 3
[ $# -gt 0 ] && shift
extra="$*"
case $arch in amd64 | arm64) ;; *) echo "make-root.sh: no architecture $arch (amd64 or arm64)" >&2; exit 2 ;; esac

# The headers SDL's back ends are built against.
backend_headers="libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev libxss-dev libxfixes-dev libxinerama-dev
    libxkbcommon-dev libwayland-dev wayland-protocols libegl-dev libgl-dev libgles-dev
    libpulse-dev libasound2-dev libpipewire-0.3-dev libdbus-1-dev libudev-dev"
tools="cmake make pkg-config gettext python3"
options=(--variant=minbase)
case $kind in
build)
  [ "$suite" = bullseye ] || { echo "make-root.sh: the build root is Debian 11's (bullseye)" >&2; exit 2; }
  if [ "$arch" = amd64 ]; then
    packages="g++ $tools $backend_headers"
  else
    # Each for arm64, but wayland-protocols, which is for every architecture.
    packages="crossbuild-essential-arm64 $tools $(xargs -n1 <<<"$backend_headers" | sed '/^wayland-protocols$/!s/$/:arm64/')"
    options+=("--architectures=amd64,arm64")
  fi ;;
deb-build)
  { [ "$suite" = bookworm ] && [ "$arch" = arm64 ]; } ||
    { echo "make-root.sh: the deb-build root is Debian 12's (bookworm), for arm64" >&2; exit 2; }
  # apt finds no way to install libsdl2-dev:arm64 unless libjack-dev:arm64
  # is named too (it reports held broken packages).
  packages="crossbuild-essential-arm64 $tools dpkg-dev file
    libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libjack-dev:arm64"
  options+=("--architectures=amd64,arm64") ;;
player)
  packages="libx11-6 libxext6 libxcursor1 libxi6 libxrandr2 libxss1 libxfixes3 libxinerama1 libxkbcommon0
    libpulse0 $extra"
  [ "$arch" = arm64 ] && options=(--variant=extract --architectures=arm64) ;;
*) echo "make-root.sh: no root of kind $kind" >&2; exit 2 ;;
esac
packages=$(xargs <<<"$packages" | tr " " ",")  # one comma-separated list

if [ "$arch" = amd64 ]; then
  key=$(echo "$suite $kind $packages" | sha256sum | cut -c1-12)
  root=$cache/roots/$suite-$kind-$key
else
  key=$(echo "$suite $kind $arch usr-links $packages" | sha256sum | cut -c1-12)
  root=$cache/roots/$suite-$kind-$arch-$key
fi
if [ -f "$root/.complete" ]; then
  echo "$root"
  exit 0
fi
# One run makes it; another that wants it at the same time waits, then finds it.
mkdir -p "$cache/roots"
exec 9>"$root.lock"
flock 9
if [ -f "$root/.complete" ]; then
  echo "$root"
  exit 0
fi

# Debian 11's security suite is not served for arm64 everywhere, and a root
# with both architectures then wants to remove itself (libc6 is newer for
# amd64 than for arm64): Debian 11's arm64 roots take the release and its
# updates alone.
if [ "$suite" = bullseye ] && [ "$arch" = arm64 ]; then
  # shellcheck disable=SC2016  # $1 is the hook's: the root being made
  options+=(--setup-hook='sed -i "/-security/d" "$1/etc/apt/sources.list"')
fi

echo "make-root.sh: making a Debian $suite root ($kind, $arch) in $root" >&2
rm -rf "$root" "$root.part"
mmdebstrap --quiet "${options[@]}" --mode=root --include="$packages" "$suite" "$root.part" >&2
# Since Debian 13 no package holds /lib, /bin or /sbin, which a merged /usr
# has as links into /usr, made by the installer (and by mmdebstrap, where
# it installs rather than unpacks): the loader's path, /lib/ld-linux-*.so.1,
# goes through it.
for dir in bin sbin lib; do
  [ -e "$root.part/$dir" ] || [ ! -d "$root.part/usr/$dir" ] || ln -s "usr/$dir" "$root.part/$dir"
done
mv "$root.part" "$root"
touch "$root/.complete"
echo "$root"
