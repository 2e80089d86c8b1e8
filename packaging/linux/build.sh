#!/usr/bin/env bash
# The portable Linux build (make linux), for any x86-64 distribution since
# 2020: built in a Debian 11 root with its g++ 10 against glibc 2.31, SDL2
# and its companions linked in (packaging/build-deps.sh linux), then put in
# a folder with its pack, fonts, icon, desktop entry, README and licences,
# and that folder in a tarball:
#
#   packaging/linux/build.sh BUILD_DIR
#
# writes BUILD_DIR/olvend-VERSION-linux-x86_64/ and
# BUILD_DIR/olvend-VERSION-linux-x86_64.tar.gz. The tarball lists its files
# sorted, owned by root, dated SOURCE_DATE_EPOCH (the last commit's by
# default): the same commit gives the same bytes.
#
# Environment: OLVEND_LINUX_CACHE, where the roots and the libraries are
# kept (default ~/.cache/olvend-linux); JOBS.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:?usage: build.sh BUILD_DIR}")
cache=${OLVEND_LINUX_CACHE:-$HOME/.cache/olvend-linux}
jobs=${JOBS:-2}
version=$(sed -n 's/^project(olvend VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

mkdir -p "$build"
deps=$(JOBS=$jobs "$root/packaging/build-deps.sh" linux "$cache")
build_root=$("$here/make-root.sh" "$cache" bullseye build)
in_root=("$here/in-root.sh" "$build_root" --bind "$root" --bind "$build" --bind "$deps" --)

echo "linux: building olvend $version in Debian 11 ($build/game)" >&2
"${in_root[@]}" cmake -S "$root" -B "$build/game" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOLVEND_PORTABLE=ON -DOLVEND_BUILD_TESTS=OFF -DOLVEND_FIND_SOURCE_PACK=OFF \
  -DCMAKE_PREFIX_PATH="$deps" >"$build/configure.log" 2>&1 || { tail -30 "$build/configure.log" >&2; exit 1; }
"${in_root[@]}" cmake --build "$build/game" -j "$jobs" --target olvend >"$build/build.log" 2>&1 \
  || { tail -30 "$build/build.log" >&2; exit 1; }

name=olvend-$version-linux-x86_64
stage=$build/$name
rm -rf "$stage"
mkdir -p "$stage/licenses"
strip -o "$stage/olvend" "$build/game/src/olvend"
cp -r "$root/assets/img" "$root/assets/img@2x" "$root/assets/img@3x" "$root/assets/mp3" "$stage/"
"$root/tools/fontsubset/make-subsets.sh" "$stage/font" ttf
cp "$root/packaging/olvend.png" "$root/packaging/olvend.desktop" "$here/add-to-menu.sh" "$stage/"
sed "s/@VERSION@/$version/g" "$here/README.txt" >"$stage/README.txt"

# Every licence of what the folder holds: each Debian package's copyright
# file, under the package's name.
for copyright in "$deps"/licenses/*.copyright; do
  cp "$copyright" "$stage/licenses/$(basename "$copyright" .copyright).txt"
done
cp "$build_root/usr/share/doc/gcc-10-base/copyright" "$stage/licenses/gcc-runtime.txt"
cp "$root/LICENSE" "$stage/licenses/olvend-LICENSE.txt"
compiler=$("${in_root[@]}" g++ --version | sed -n 1p)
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
