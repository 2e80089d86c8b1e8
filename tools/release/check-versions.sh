#!/usr/bin/env bash
# The version written once (project() in CMakeLists.txt) is the one every
# download says, in each place a player or a package manager reads it:
#   the tarball's name and `olvend --version`, the .deb's Version, its
#   AppStream <release> and its `olvend --version`, the exe's version
#   details (ProductVersion, FileVersion), and the web's loading screen.
#
#   check-versions.sh TARBALL DEB WINDOWS_ZIP WEB_ZIP_OR_SITE
set -euo pipefail
[ $# = 4 ] || { echo "usage: check-versions.sh TARBALL DEB WINDOWS_ZIP WEB_ZIP_OR_SITE" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
tarball=$(realpath "$1") deb=$(realpath "$2") zip=$(realpath "$3") web=$(realpath "$4")
version=$(sed -n 's/^project(olvend VERSION \([0-9][0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrong=0
says() { # place, what it says
    if [ "$2" = "$version" ]; then
        printf 'check-versions: %-34s %s\n' "$1" "$2"
    else
        printf 'check-versions: %-34s %s, not %s\n' "$1" "${2:-nothing}" "$version" >&2
        wrong=1
    fi
}

tar -xzf "$tarball" -C "$work"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'olvend-*-linux-x86_64')
says "the tarball's folder" "$(basename "$folder" | sed -E 's/^olvend-(.*)-linux-x86_64$/\1/')"
says "the tarball's olvend --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY "$folder/olvend" --version | sed 's/^olvend //')"

dpkg-deb -x "$deb" "$work/deb"
says "the .deb's Version" "$(dpkg-deb -f "$deb" Version)"
says "the .deb's AppStream release" \
    "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$work"/deb/usr/share/metainfo/*.metainfo.xml | head -1)"
says "the .deb's olvend --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/deb/usr/games/olvend" --version | sed 's/^olvend //')"

mkdir "$work/zip"
(cd "$work/zip" && /usr/bin/python3 -m zipfile -e "$zip" .)
exe=$(find "$work/zip" -name olvend.exe)
# A string of the version details: UTF-16 after its key and the padding to
# the next 32-bit boundary, up to its terminating zero.
wrestool -x --raw --type=16 "$exe" >"$work/versioninfo"
detail() {
    /usr/bin/python3 -c '
import sys
data, key = open(sys.argv[1], "rb").read(), (sys.argv[2] + "\0").encode("utf-16-le")
at = data.find(key) + len(key)
at += -at % 4
end = at
while data[end:end + 2] != b"\0\0": end += 2
print(data[at:end].decode("utf-16-le"))' "$work/versioninfo" "$1"
}
for key in ProductVersion FileVersion; do
    says "the exe's $key" "$(detail "$key" | sed -E 's/^([0-9]+\.[0-9]+\.[0-9]+)\.0$/\1/')"
done

if [ -d "$web" ]; then
    page=$web/index.html
else
    mkdir "$work/web"
    (cd "$work/web" && /usr/bin/python3 -m zipfile -e "$web" .)
    page=$work/web/index.html
fi
says "the web's loading screen" "$(sed -n 's/.*<p class="version">\([^<]*\)<\/p>.*/\1/p' "$page" | sed 's/^Olvend //')"
exit $wrong
