#!/usr/bin/env bash
# The version written once (project() in CMakeLists.txt) is the one every
# download says, in each place a player or a package manager reads it:
#   the tarball's name and `olvend --version`, the .deb's Version, its
#   AppStream <release> and its `olvend --version`, the exe's version
#   details (ProductVersion, FileVersion), and the web's loading screen;
#   and, when given, the arm64 tarball's name, the arm64 .deb's Version and
#   AppStream <release> (their binaries are not run here: the arm64 tests
#   play them under an emulator).
#
#   check-versions.sh TARBALL DEB WINDOWS_ZIP WEB_ZIP_OR_SITE [ARM64_TARBALL ARM64_DEB]
set -euo pipefail
usage="usage: check-versions.sh TARBALL DEB WINDOWS_ZIP WEB_ZIP_OR_SITE [ARM64_TARBALL ARM64_DEB]"
[ $# = 4 ] || [ $# = 6 ] || { echo "$usage" >&2; exit 2; }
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

# The tarball of an architecture (x86_64, arm64); its binary is run when it
# is this machine's.
tarball_says() {
    local folder
    mkdir "$work/tar-$2"
    tar -xzf "$1" -C "$work/tar-$2"
    folder=$(find "$work/tar-$2" -mindepth 1 -maxdepth 1 -type d -name "olvend-*-linux-$2")
    says "the $2 tarball's folder" "$(basename "$folder" | sed -E "s/^olvend-(.*)-linux-$2\$/\\1/")"
    [ "$2" = x86_64 ] || return 0
    says "the tarball's olvend --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY "$folder/olvend" --version | sed 's/^olvend //')"
}
# The .deb of an architecture (amd64, arm64), the same way.
deb_says() {
    dpkg-deb -x "$1" "$work/deb-$2"
    says "the $2 .deb's Version" "$(dpkg-deb -f "$1" Version)"
    says "the $2 .deb's AppStream release" \
        "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$work/deb-$2"/usr/share/metainfo/*.metainfo.xml | head -1)"
    [ "$2" = amd64 ] || return 0
    says "the .deb's olvend --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/deb-$2/usr/games/olvend" --version | sed 's/^olvend //')"
}
tarball_says "$tarball" x86_64
deb_says "$deb" amd64
if [ $# = 6 ]; then
    tarball_says "$(realpath "$5")" arm64
    deb_says "$(realpath "$6")" arm64
fi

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
