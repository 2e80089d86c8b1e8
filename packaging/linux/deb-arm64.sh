#!/usr/bin/env bash
# The Debian package for 64-bit ARM (make deb-arm64), for Debian 12 and
# Raspberry Pi OS: the same package as `make package` makes for amd64
# (cmake/Install.cmake), cross-built in a Debian 12 root that has Debian's
# own SDL2 family for arm64 beside the build machine's packages
# (make-root.sh CACHE bookworm deb-build arm64):
#
#   packaging/linux/deb-arm64.sh BUILD_DIR     writes BUILD_DIR/olvend_VERSION_arm64.deb
#
# Its Depends are dpkg-shlibdeps' for the arm64 libraries, as CPack asks it
# with the host architecture set to arm64 (dpkg-architecture -c). The time
# in the package is SOURCE_DATE_EPOCH (the last commit's by default): the
# same commit gives the same bytes.
#
# Environment: OLVEND_LINUX_CACHE, where the root is kept (default
# ~/.cache/olvend-linux); JOBS.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:?usage: deb-arm64.sh BUILD_DIR}")
cache=${OLVEND_LINUX_CACHE:-$HOME/.cache/olvend-linux}
jobs=${JOBS:-2}
version=$(sed -n 's/^project(olvend VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
# CPack's archiver reads the build's path in the locale's encoding: one the
# root has, whatever the caller's (a clone's path may be not ASCII).
export LC_ALL=C.UTF-8
# The package's modes are the files' as made, whatever the caller's umask.
umask 022

mkdir -p "$build"
build_root=$("$here/make-root.sh" "$cache" bookworm deb-build arm64)
in_root=("$here/in-root.sh" "$build_root" --bind "$root" --bind "$build")

echo "deb-arm64: building olvend $version for arm64 in Debian 12 ($build/game)" >&2
# The game and its packaging files alone (the tools and tests are not
# packaged, and install builds no more than the package holds).
"${in_root[@]}" -- cmake -S "$root" -B "$build/game" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$here/aarch64-linux-gnu.cmake" -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=arm64 \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DOLVEND_BUILD_TESTS=OFF -DOLVEND_FIND_SOURCE_PACK=OFF \
  >"$build/configure.log" 2>&1 || { tail -30 "$build/configure.log" >&2; exit 1; }
"${in_root[@]}" -- cmake --build "$build/game" -j "$jobs" --target olvend olvend-packaging >"$build/build.log" 2>&1 \
  || { tail -30 "$build/build.log" >&2; exit 1; }
rm -f "$build/game"/olvend_*.deb
"${in_root[@]}" --cd "$build/game" -- dpkg-architecture -aarm64 -c cpack -G DEB \
  >"$build/cpack.log" 2>&1 || { tail -30 "$build/cpack.log" >&2; exit 1; }
cp "$build/game/olvend_${version}_arm64.deb" "$build/"
echo "$build/olvend_${version}_arm64.deb"
