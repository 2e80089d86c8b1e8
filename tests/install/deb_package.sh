#!/usr/bin/env bash
# The Debian package built by CPack from this build: its control fields
# (dpkg-deb -f), its files (dpkg-deb -c), and the game unpacked from it
# started from another directory in Xvfb, finding the packaged pictures.
#
#   deb_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
name=deb_package

build=$(realpath "$1")
source_dir=$(realpath "$2")
for tool in cpack dpkg-deb xvfb-run xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is not installed" >&2; exit 1; }
done
if [ -z "${OLVEND_E2E_IN_XVFB:-}" ]; then
    exec env OLVEND_E2E_IN_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$build" "$source_dir"
fi

e2e_name=$name
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

echo "$name: cpack -G DEB"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/pkg/olvend_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "not exactly one olvend_*.deb: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = olvend ] || fail "Package is $(field Package)"
grep -qxE '[0-9]+\.[0-9]+\.[0-9]+' <<<"$(field Version)" || fail "Version is $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "$name: Depends: $depends"
for package in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libfontconfig1 fonts-ipafont-gothic; do
    # Each dependency is a whole name in the comma-separated list.
    tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$package" || fail "Depends does not name $package"
done

# Paths only (they may hold blanks): everything after the five columns before.
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//' >"$work/files"
for path in ./usr/bin/olvend ./usr/share/applications/olvend.desktop \
            ./usr/share/icons/hicolor/256x256/apps/olvend.png \
            ./usr/share/olvend/img/MAP.png "./usr/share/olvend/img/Title 1.jpg" ./usr/share/olvend/mp3/title.mp3; do
    grep -qxF -- "$path" "$work/files" || fail "the package lacks $path"
done
[ "$(grep -c '^\./usr/share/olvend/img/..*' "$work/files")" = "$(ls "$source_dir/assets/img" | wc -l)" ] ||
    fail "the package does not hold every picture of the pack"
grep -q '^\./usr/local\|^\./usr/lib/.*olvend\|/tests\?/' "$work/files" && fail "the package holds files outside the game's layout"

echo "$name: the packaged game, unpacked, from another directory"
dpkg-deb -x "$deb" "$work/root"
game=$work/root/usr/bin/olvend
file_info=$(od -An -c -N4 "$game" | tr -d ' ')
[ "$file_info" = '177ELF' ] || fail "usr/bin/olvend is not an executable"
run=$work/elsewhere
mkdir -p "$run"
start_game
has_line '["DrawGraph",0,0,"img/Title 1.jpg",0]' || fail "the title was not drawn from the packaged picture"
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"
grep -q 'cannot load image' "$work/err" && fail "pictures failed to load"
[ -z "$(ls -A "$run")" ] || fail "the game wrote files where it was started"

echo "$name: passed"
