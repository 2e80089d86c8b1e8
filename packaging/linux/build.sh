#!/usr/bin/env bash
# The portable Linux build (make linux, make linux-arm64), for any x86-64
# distribution since 2020, or any 64-bit ARM one: built in a Debian 11 root
# with its g++ 10 against glibc 2.31 (for ARM, Debian's cross compiler in the
# same root), SDL2 and its companions linked in (packaging/build-deps.sh
# linux, linux-arm64), then put in a folder with its pack, fonts, icon,
# desktop entry, README and licences, and that folder in a tarball:
#
#   packaging/linux/build.sh BUILD_DIR [x86_64|arm64]
#
# writes BUILD_DIR/olvend-VERSION-linux-ARCH/ and
# BUILD_DIR/olvend-VERSION-linux-ARCH.tar.gz (x86_64 unless told). The
# tarball lists its files sorted, owned by root, dated SOURCE_DATE_EPOCH (the
# last commit's by default): the same commit gives the same bytes.
#
# Environment: OLVEND_LINUX_CACHE, where the roots and the libraries are
# kept (default ~/.cache/olvend-linux); JOBS.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:?usage: build.sh BUILD_DIR [x86_64|arm64]}")
arch=${2:-x86_64}
cache=${OLVEND_LINUX_CACHE:-$HOME/.cache/olvend-linux}
jobs=${JOBS:-2}
version=$(sed -n 's/^project(olvend VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

# What differs between the two: the libraries' build, the root's
# architectures, the compiler and the tools that go with it.
case $arch in
x86_64) deps_target=linux root_arch=amd64 cross=() tool_prefix= ;;
arm64) deps_target=linux-arm64 root_arch=arm64 cross=(-DCMAKE_TOOLCHAIN_FILE="$here/aarch64-linux-gnu.cmake")
  tool_prefix=aarch64-linux-gnu- ;;
*) echo "build.sh: no architecture $arch (x86_64 or arm64)" >&2; exit 2 ;;
esac

mkdir -p "$build"
deps=$(JOBS=$jobs "$root/packaging/build-deps.sh" "$deps_target" "$cache")
build_root=$("$here/make-root.sh" "$cache" bullseye build "$root_arch")
in_root=("$here/in-root.sh" "$build_root" --bind "$root" --bind "$build" --bind "$deps" --)

echo "linux: building olvend $version for $arch in Debian 11 ($build/game)" >&2
"${in_root[@]}" cmake -S "$root" -B "$build/game" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cross[@]}" \
  -DOLVEND_PORTABLE=ON -DOLVEND_BUILD_TESTS=OFF -DOLVEND_FIND_SOURCE_PACK=OFF \
  -DCMAKE_PREFIX_PATH="$deps" >"$build/configure.log" 2>&1 || { tail -30 "$build/configure.log" >&2; exit 1; }
"${in_root[@]}" cmake --build "$build/game" -j "$jobs" --target olvend >"$build/build.log" 2>&1 \
  || { tail -30 "$build/build.log" >&2; exit 1; }

name=olvend-$version-linux-$arch
stage=$build/$name
rm -rf "$stage"
mkdir -p "$stage/licenses"
if [ -z "$tool_prefix" ]; then
  strip -o "$stage/olvend" "$build/game/src/olvend"
else
  "${in_root[@]}" "${tool_prefix}strip" -o "$stage/olvend" "$build/game/src/olvend"
fi
cp -r "$root/assets/img" "$root/assets/img@2x" "$root/assets/img@3x" "$root/assets/mp3" "$stage/"
"$root/tools/fontsubset/make-subsets.sh" "$stage/font" ttf
cp "$root/packaging/olvend.png" "$root/packaging/olvend.desktop" "$here/add-to-menu.sh" "$stage/"
# The README names the machines the folder is for, and the way to build it.
if [ "$arch" = x86_64 ]; then
  machines="Any 64-bit x86 Linux since 2020 (glibc 2.31 or newer) with an X11 or
Wayland desktop: Debian 11 or newer, Ubuntu 20.04 or newer, Fedora, Arch, a
Steam Deck in desktop mode."
  make_target=linux
else
  machines="Any 64-bit ARM Linux since 2020 (aarch64, glibc 2.31 or newer) with
an X11 or Wayland desktop: a Raspberry Pi 4 or 5 on Raspberry Pi OS (64-bit),
a Mac with Apple silicon on Asahi Linux, ARM laptops, Chromebooks' Linux."
  make_target=linux-arm64
fi
readme=$(cat "$here/README.txt")
readme=${readme//@VERSION@/$version}
readme=${readme//@ARCH@/$arch}
readme=${readme//@MACHINES@/$machines}
readme=${readme//@MAKE_TARGET@/$make_target}
printf '%s\n' "$readme" >"$stage/README.txt"

# Every licence of what the folder holds: each Debian package's copyright
# file, under the package's name.
for copyright in "$deps"/licenses/*.copyright; do
  cp "$copyright" "$stage/licenses/$(basename "$copyright" .copyright).txt"
done
cp "$build_root/usr/share/doc/gcc-10-base/copyright" "$stage/licenses/gcc-runtime.txt"
cp "$root/LICENSE" "$stage/licenses/olvend-LICENSE.txt"
compiler=$("${in_root[@]}" "${tool_prefix}g++" --version | sed -n 1p)
# What the binary has linked in, as the Windows zip says it.
text=$(cat "$root/packaging/VERSIONS.txt.in")
text=${text//@VERSION@/$version}
text=${text//@SYSTEM@/Linux}
text=${text//@BINARY@/olvend}
text=${text//@LIBRARIES@/$(cat "$deps/versions")}
text=${text//@COMPILER@/$compiler}
text=${text//@RUNTIME@/libstdc++ and libgcc, under the GCC Runtime Library Exception: licences in
gcc-runtime.txt}
printf '%s\n' "$text" >"$stage/licenses/VERSIONS.txt"

tar --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  --mode='u+rwX,go+rX,go-w' -C "$build" -cf - "$name" | gzip -9n >"$build/$name.tar.gz"
echo "$build/$name.tar.gz"
