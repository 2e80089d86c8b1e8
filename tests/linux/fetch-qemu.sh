#!/usr/bin/env bash
# Debian's qemu-user-static, unpacked into a cache and never installed, so
# that nothing is registered with the machine's kernel (binfmt_misc): the
# arm64 tests start the game through it by name (in-root.sh --emulator).
#
#   fetch-qemu.sh CACHE_ROOT     prints the path of qemu-aarch64-static
#
# The package comes from the machine's own archive through apt-get download
# (checked by apt against the signed archive); a second run with the same
# version on offer finds the unpacked one.
set -euo pipefail

cache=${1:?usage: fetch-qemu.sh CACHE_ROOT}
candidate() { apt-cache show --no-all-versions qemu-user-static 2>/dev/null | sed -n 's/^Version: //p' | head -1; }
version=$(candidate)
if [ -z "$version" ]; then
  apt-get -o DPkg::Lock::Timeout=600 update -qq >&2
  version=$(candidate)
fi
[ -n "$version" ] || { echo "fetch-qemu.sh: no qemu-user-static in the machine's archive" >&2; exit 1; }
dir=$cache/qemu/qemu-user-static-${version//:/_}
qemu=$dir/usr/bin/qemu-aarch64-static
if [ -f "$dir/.complete" ]; then
  echo "$qemu"
  exit 0
fi

# One run unpacks it; another that wants it at the same time waits, then finds it.
mkdir -p "$cache/qemu"
exec 9>"$dir.lock"
flock 9
if [ -f "$dir/.complete" ]; then
  echo "$qemu"
  exit 0
fi

echo "fetch-qemu.sh: unpacking qemu-user-static $version into $dir" >&2
rm -rf "$dir" "$dir.part"
mkdir -p "$dir.part/deb"
(cd "$dir.part/deb" && apt-get -q -o APT::Sandbox::User=root download "qemu-user-static=$version" >&2)
dpkg-deb -x "$dir.part"/deb/qemu-user-static_*.deb "$dir.part/all"
# The one emulator the tests use, and its licence.
mkdir -p "$dir.part/usr/bin"
mv "$dir.part/all/usr/bin/qemu-aarch64-static" "$dir.part/usr/bin/"
mv "$dir.part/all/usr/share/doc/qemu-user-static/copyright" "$dir.part/"
rm -rf "$dir.part/deb" "$dir.part/all"
mv "$dir.part" "$dir"
[ -x "$qemu" ] || { echo "fetch-qemu.sh: the package has no qemu-aarch64-static" >&2; exit 1; }
touch "$dir/.complete"
echo "$qemu"
