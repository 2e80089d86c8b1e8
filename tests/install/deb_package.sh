#!/usr/bin/env bash
# The Debian package built by CPack from this build, as a distribution would
# take it: lintian finds no error and no warning; its control fields
# (dpkg-deb -f), with versioned Depends; Debian's games layout (dpkg-deb
# -c); the AppStream metadata, the desktop entry and the manual page valid
# and consistent with the package; and the game unpacked from it into a
# scratch root (dpkg-deb -x) started from another directory in Xvfb,
# finding the packaged pictures.
#
#   deb_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
name=deb_package

build=$(realpath "$1")
source_dir=$(realpath "$2")
# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
need_tools $name cpack dpkg-deb dpkg-shlibdeps readelf lintian appstreamcli desktop-file-validate man identify xvfb-run xdotool xwininfo
rerun_in_xvfb 1024x768 "$0" "$build" "$source_dir"

e2e_name=$name
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

echo "$name: cpack -G DEB"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/pkg/olvend_*.deb)
{ [ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ]; } || fail "not exactly one olvend_*.deb: ${debs[*]}"
deb=${debs[0]}

echo "$name: lintian"
lintian_clean "$deb"

field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[ "$(field Package)" = olvend ] || fail "Package is $(field Package)"
grep -qxE '[0-9]+\.[0-9]+\.[0-9]+' <<<"$version" || fail "Version is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
grep -qE '^[^<>]+ <[^@ ]+@[^@ ]+\.[a-z]+>$' <<<"$(field Maintainer)" || fail "Maintainer is not a name and an address: $(field Maintainer)"
grep -q '@localhost' <<<"$(field Maintainer)" && fail "the Maintainer's address is at localhost"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "$name: Depends: $depends"
# One dependency a line: "name" or "name (>= version)".
tr ',' '\n' <<<"$depends" | sed 's/^ *//' >"$work/depends"
versioned() {
    local name=${1//./\\.}
    grep -qE "^${name//+/\\+} \(>= [0-9][^)]*\)$" "$work/depends"
}
# Every library the packaged binary links, through a package that holds it
# (dpkg -S), with the version its symbols need: what dpkg-shlibdeps computes.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/games/olvend >"$work/binary"
needed=$(readelf -d "$work/binary" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "the packaged binary links no library"
for library in $needed; do
    holders=$( { dpkg -S "*/$library" 2>/dev/null || true; } | cut -d: -f1 | tr ', ' '\n' | sort -u)
    [ -n "$holders" ] || fail "no installed package holds $library"
    found=
    for holder in $holders; do versioned "$holder" && found=$holder; done
    [ -n "$found" ] || fail "Depends names no package holding $library with a version (one of: ${holders//$'\n'/ })"
done
# The music library (linked, so also among the above) and the font.
versioned libsdl2-mixer-2.0-0 || fail "Depends does not name libsdl2-mixer-2.0-0 with a version"
# Every font package of po/fonts.tsv, the faces the languages are drawn in.
grep -v '^#' "$source_dir/po/fonts.tsv" | cut -f4 | sort -u | grep . >"$work/font-packages"
while read -r package; do
    grep -qx "$package" "$work/depends" || fail "Depends does not name $package"
done <"$work/font-packages"

echo "$name: Debian's games layout"
# Paths only (they may hold blanks): everything after the five columns before.
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//' >"$work/files"
for path in ./usr/games/olvend ./usr/share/applications/olvend.desktop \
            ./usr/share/icons/hicolor/256x256/apps/olvend.png \
            ./usr/share/man/man6/olvend.6.gz ./usr/share/doc/olvend/copyright ./usr/share/doc/olvend/changelog.gz \
            ./usr/share/games/olvend/img/MAP.png "./usr/share/games/olvend/img/Title 1.jpg" ./usr/share/games/olvend/mp3/title.mp3; do
    grep -qxF -- "$path" "$work/files" || fail "the package lacks $path"
done
for set in img img@2x img@3x; do
    [ "$(grep -c "^\./usr/share/games/olvend/$set/..*" "$work/files")" = "$(find "$source_dir/assets/$set" -mindepth 1 | wc -l)" ] ||
        fail "the package does not hold every picture of the pack's $set"
done
[ "$(grep -c '^\./usr/share/games/olvend/mp3/..*' "$work/files")" = "$(find "$source_dir/assets/mp3" -mindepth 1 -maxdepth 1 | wc -l)" ] ||
    fail "the package does not hold every piece of music of the pack"
grep -q '^\./usr/local\|^\./usr/bin\|^\./usr/share/olvend\|^\./usr/lib/.*olvend\|/tests\?/' "$work/files" &&
    fail "the package holds files outside Debian's games layout"

dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share

echo "$name: copyright (machine-readable) and changelog"
copyright=$share/doc/olvend/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" || fail "copyright is not machine-readable"
{ grep -qx 'Files: \*' "$copyright" && grep -qx 'License: Expat' "$copyright"; } || fail "copyright does not put every file under the MIT (Expat) licence"
changelog_version=$(zcat "$share/doc/olvend/changelog.gz" | sed -n '1s/^olvend (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the changelog's last entry is $changelog_version, the package $version"

echo "$name: AppStream metadata and desktop entry"
metainfo=("$share"/metainfo/*.metainfo.xml)
{ [ "${#metainfo[@]}" = 1 ] && [ -f "${metainfo[0]}" ]; } || fail "not exactly one metainfo file: ${metainfo[*]}"
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "${metainfo[0]}")
[ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "the metainfo file is not named after its id $id"
appstreamcli validate --no-net --pedantic "${metainfo[0]}" >"$work/appstream" 2>&1 || { cat "$work/appstream" >&2; fail "the metainfo is not valid"; }
# The whole tree: the metainfo, the desktop entry it launches, the icon.
appstreamcli validate-tree --no-net "$work/root" >>"$work/appstream" 2>&1 || { cat "$work/appstream" >&2; fail "the installed tree is not valid for AppStream"; }
sed "s/^/$name: appstream: /" "$work/appstream"
grep -q '^ *[EW]: ' "$work/appstream" && fail "appstreamcli reports errors or warnings"
grep -qF '<launchable type="desktop-id">olvend.desktop</launchable>' "${metainfo[0]}" || fail "the metainfo does not launch olvend.desktop"
grep -qF "<release version=\"$version\"" "${metainfo[0]}" || fail "the metainfo has no release $version"
# The screenshots are the README's pictures, at their sizes.
sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">https://[^<]*/\(docs/[^/<]*\)</image>.*|\3 \1x\2|p' \
    "${metainfo[0]}" >"$work/screenshots"
[ "$(wc -l <"$work/screenshots")" = "$(grep -c '<screenshot[ >]' "${metainfo[0]}")" ] || fail "a screenshot is not one of docs/ with its size"
[ -s "$work/screenshots" ] || fail "the metainfo has no screenshot"
while read -r picture size; do
    grep -qF "]($picture)" "$source_dir/README.md" || fail "the screenshot $picture is not in the README"
    [ "$(identify -format '%wx%h' "$source_dir/$picture")" = "$size" ] || fail "the screenshot $picture is not $size"
done <"$work/screenshots"
desktop-file-validate "$share/applications/olvend.desktop" >"$work/desktop" 2>&1 || { cat "$work/desktop" >&2; fail "the desktop entry is not valid"; }

echo "$name: the manual page"
page=$share/man/man6/olvend.6.gz
MANWIDTH=80 man --warnings -l "$page" >"$work/man" 2>"$work/man.err" || fail "man could not render the page"
[ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man warned while rendering the page"; }
for section in NAME SYNOPSIS DESCRIPTION CONTROLS FILES 'EXIT STATUS'; do
    grep -qx "$section" "$work/man" || fail "the manual page has no $section section"
done
grep -q "^olvend $version " <(tail -n 1 "$work/man" | sed 's/^ *//') || fail "the manual page is not of version $version"
grep -qF /usr/share/games/olvend "$work/man" || fail "the manual page does not say where the packaged pictures are"
# Every key that --help names is in the page too.
help=$("$work/root/usr/games/olvend" --help)
for key in 'W A S D' Return Escape F11 Alt+Return 'pad A' 'pad B' M; do
    word=${key#pad }
    grep -qw -- "$key" <<<"$help" || continue
    grep -qw -- "$word" "$work/man" || fail "the manual page does not name $key, which --help names"
done

echo "$name: the packaged game, unpacked, from another directory"
game=$work/root/usr/games/olvend
file_info=$(od -An -c -N4 "$game" | tr -d ' ')
[ "$file_info" = '177ELF' ] || fail "usr/games/olvend is not an executable"
run=$work/elsewhere
mkdir -p "$run"
start_game
has_line '["DrawGraph",0,0,"img/Title 1.jpg",0]' || fail "the title was not drawn from the packaged picture"
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"
grep -q 'cannot load image' "$work/err" && fail "pictures failed to load"
grep -q 'no "img" or "mp3"' "$work/err" && fail "the packaged pack was not found"
[ -z "$(ls -A "$run")" ] || fail "the game wrote files where it was started"

echo "$name: passed"
