#!/bin/sh
# The downloads of the project's version, in OUT (dist/ by default), each
# built afresh in its own tree under build-dist/, and their SHA256SUMS:
#   olvend-VERSION-linux-x86_64.tar.gz  the portable Linux build
#   olvend_VERSION_amd64.deb            the Debian package
#   olvend-VERSION-linux-arm64.tar.gz   the portable Linux build for 64-bit ARM
#   olvend_VERSION_arm64.deb            the Debian package for 64-bit ARM
#   olvend-VERSION-windows-x64.zip      the Windows zip
#   olvend-VERSION-web.zip              the site, index.html at its root
#
#   tools/release/make-dist.sh [OUT]
#
# The same commit gives the same bytes, wherever it is cloned and whenever,
# in whatever time zone, locale and umask: the time is the last commit's
# (SOURCE_DATE_EPOCH), the build paths are mapped out (CMakeLists.txt), the
# archives list their files sorted, with fixed owners and times. A version
# CHANGELOG.md has no entry for is refused.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/dist}
builds=$root/build-dist
jobs=${JOBS:-2}

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
export TZ=UTC LC_ALL=C.UTF-8
umask 022

version=$(sed -n 's/^project(olvend VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
cmake -DCHANGELOG="$root/CHANGELOG.md" -DVERSION="$version" -P "$root/tests/release_date.cmake" >/dev/null

rm -rf "$out" "$builds"
mkdir -p "$out" "$builds"

# A zip of a folder, entries sorted and dated (tools/release/zip_sorted.py).
zip_sorted() { /usr/bin/python3 "$root/tools/release/zip_sorted.py" "$@"; }

echo "make-dist: olvend $version, from the commit of $(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC')"

# The Debian package.
cmake -S "$root" -B "$builds/desktop" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLVEND_BUILD_TESTS=OFF \
    -DOLVEND_FIND_SOURCE_PACK=OFF >/dev/null
cmake --build "$builds/desktop" -j "$jobs" >/dev/null
(cd "$builds/desktop" && cpack -G DEB >/dev/null)
cp "$builds/desktop/olvend_${version}_amd64.deb" "$out/"

# The portable Linux build, in a Debian 11 root; its tarball is already
# sorted and dated.
OLVEND_LINUX_CACHE=${LINUX_CACHE:-$HOME/.cache/olvend-linux} JOBS=$jobs \
  "$root/packaging/linux/build.sh" "$builds/linux" >/dev/null
cp "$builds/linux/olvend-$version-linux-x86_64.tar.gz" "$out/"

# The same two for 64-bit ARM, cross-built: the tarball in a Debian 11 root,
# the package in a Debian 12 one.
OLVEND_LINUX_CACHE=${LINUX_CACHE:-$HOME/.cache/olvend-linux} JOBS=$jobs \
  "$root/packaging/linux/build.sh" "$builds/linux-arm64" arm64 >/dev/null
cp "$builds/linux-arm64/olvend-$version-linux-arm64.tar.gz" "$out/"
OLVEND_LINUX_CACHE=${LINUX_CACHE:-$HOME/.cache/olvend-linux} JOBS=$jobs \
  "$root/packaging/linux/deb-arm64.sh" "$builds/deb-arm64" >/dev/null
cp "$builds/deb-arm64/olvend_${version}_arm64.deb" "$out/"

# The Windows zip: built by the Windows build; written again here, sorted
# and dated.
deps=$(JOBS=$jobs "$root/packaging/build-deps.sh" windows "${WINDOWS_CACHE:-$HOME/.cache/olvend-windows}")
(cd "$root" && OLVEND_WINDOWS_DEPS=$deps cmake --preset windows -B "$builds/windows" -DOLVEND_FIND_SOURCE_PACK=OFF >/dev/null)
cmake --build "$builds/windows" -j "$jobs" >/dev/null
zip_sorted "$out/olvend-$version-windows-x64.zip" "$builds/windows/olvend-$version-windows-x64" 1

# The site, for any static host or a game portal's upload.
make -C "$root" --no-print-directory web WEB_BUILD="$builds/web" JOBS="$jobs" >/dev/null
zip_sorted "$out/olvend-$version-web.zip" "$builds/web/site" 0

# Each says the version it is named for.
"$root/tools/release/check-versions.sh" "$out/olvend-$version-linux-x86_64.tar.gz" "$out/olvend_${version}_amd64.deb" \
  "$out/olvend-$version-windows-x64.zip" "$out/olvend-$version-web.zip" \
  "$out/olvend-$version-linux-arm64.tar.gz" "$out/olvend_${version}_arm64.deb" >/dev/null

(cd "$out" && sha256sum ./*.tar.gz ./*.deb ./*.zip | sed 's| \./| |' >SHA256SUMS)
cat "$out/SHA256SUMS"
