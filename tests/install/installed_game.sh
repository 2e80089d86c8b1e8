#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed game started
# from an unrelated directory in a real X server (Xvfb): it must find its
# installed pictures (the trace names the title picture with a valid handle
# and the window shows it), end with 0 on Escape and write nothing where it
# was started. Also the layout, the desktop entry, the icon, the manual
# page, the metainfo, copyright and changelog, --help and
# --version, and a player's own "img" folder winning over the installed one.
#
#   installed_game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
name=installed_game

build=$(realpath "$1")
source_dir=$(realpath "$2")
# shellcheck source=../xvfb.sh
. "$(dirname "$0")/../xvfb.sh"
need_tools $name xvfb-run xdotool xwininfo import compare convert identify cmake desktop-file-validate
rerun_in_xvfb 1024x768 "$0" "$build" "$source_dir"

e2e_name=$name
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

echo "$name: cmake --install into a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
game=$prefix/bin/olvend
[ -x "$game" ] || fail "no bin/olvend"
for set in img img@2x img@3x; do
    diff -r "$source_dir/assets/$set" "$prefix/share/olvend/$set" >/dev/null || fail "share/olvend/$set is not the default pack's"
done
diff -r "$source_dir/assets/mp3" "$prefix/share/olvend/mp3" >/dev/null || fail "share/olvend/mp3 is not the default pack"
# The plain layout: Debian's games layout is the package's only.
{ [ ! -e "$prefix/games" ] && [ ! -e "$prefix/share/games" ]; } || fail "cmake --install used the games layout"
for path in share/man/man6/olvend.6.gz share/doc/olvend/copyright share/doc/olvend/changelog.gz; do
    [ -f "$prefix/$path" ] || fail "no $path"
done
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
{ [ "${#metainfo[@]}" = 1 ] && [ -f "${metainfo[0]}" ]; } || fail "not exactly one share/metainfo/*.metainfo.xml"

entry=$prefix/share/applications/olvend.desktop
[ -f "$entry" ] || fail "no share/applications/olvend.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Name=Olvend' 'Exec=olvend' 'Icon=olvend' 'Terminal=false'; do
    grep -qxF -- "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
desktop-file-validate "$entry" >"$work/validate" 2>&1 || { cat "$work/validate" >&2; fail "the desktop entry is not valid"; }
grep -q '^Categories=\(.*;\)\?Game;' "$entry" || fail "the desktop entry is not in the Game category"
ja=$(sed -n 's/^Name\[ja\]=//p' "$entry")
{ [ -n "$ja" ] && LC_ALL=C grep -q '[^ -~]' <<<"$ja"; } || fail "the desktop entry has no Japanese name"
icon=$prefix/share/icons/hicolor/256x256/apps/olvend.png
[ -f "$icon" ] || fail "no hicolor icon"
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 256x256" ] || fail "the icon is not a 256x256 PNG"

echo "$name: --help and --version, without a display"
mkdir -p "$work/quiet"
set +e
(cd "$work/quiet" && env -u DISPLAY -u WAYLAND_DISPLAY "$game" --lang en --help >"$work/help" 2>"$work/help.err")
status=$?
set -e
[ "$status" = 0 ] || fail "--help ended with $status"
grep -q '^Usage: olvend' "$work/help" || fail "--help prints no usage"
grep -q 'F11' "$work/help" || fail "--help does not name the full-screen key"
grep -q '^M mutes' "$work/help" || fail "--help does not name the mute key"
grep -qE '^  zh_TW +繁體中文$' "$work/help" || fail "--help does not list the languages by their codes and own names"
help_ja=$(cd "$work/quiet" && env -u DISPLAY -u WAYLAND_DISPLAY LANG=ja_JP.UTF-8 "$game" --help) || fail "--help in Japanese failed"
grep -q '^操作：' <<<"$help_ja" || fail "--help does not speak Japanese to a Japanese player"
[ ! -s "$work/help.err" ] || fail "--help wrote on stderr"
version=$(cd "$work/quiet" && env -u DISPLAY -u WAYLAND_DISPLAY "$game" --version) || fail "--version failed"
grep -qxE 'olvend [0-9]+\.[0-9]+\.[0-9]+' <<<"$version" || fail "--version printed: $version"
[ -z "$(ls -A "$work/quiet")" ] || fail "--help or --version wrote files"

echo "$name: the installed game from an unrelated directory, other arguments ignored"
run=$work/elsewhere
mkdir -p "$run"
start_game --no-such-option extra
has_line '["LoadGraph","img/Title 1.jpg",0]' || fail "the title picture was not loaded"
has_line '["DrawGraph",0,0,"img/Title 1.jpg",0]' || fail "the title was not drawn from the installed picture"
let_frames_pass 3
capture "$wid" "$work/title.png"
[ "$(identify -format '%wx%h' "$work/title.png")" = 800x600 ] || fail "the window is not 800x600"
convert "$source_dir/assets/img/Title 1.jpg" "$work/reference.png"
convert -size 800x600 xc:black "$work/black.png"
shown=$(rmse "$work/title.png" "$work/reference.png")
blank=$(rmse "$work/black.png" "$work/reference.png")
echo "$name: title vs its picture $shown, a black window would be $blank"
less_than "$shown" "$(awk -v b="$blank" 'BEGIN { print b / 4 }')" || fail "the window does not show the title picture"
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"
grep -q 'cannot load image' "$work/err" && fail "pictures failed to load"
grep -q 'no "img" or "mp3"' "$work/err" && fail "the installed pack was not found"
[ -z "$(ls -A "$run")" ] || fail "the game wrote files where it was started: $(ls -A "$run")"

echo "$name: a player's own img folder wins over the installed pack"
run=$work/own
mkdir -p "$run/img"
start_game
has_line '["DrawGraph",0,0,-1,0]' || fail "the title was drawn although the current img folder has no picture"
grep -qF 'cannot load image "img/Title 1.jpg"' "$work/err" || fail "the empty img folder here was not the one used"
xdotool key Escape
wait_game
[ "$status" = 0 ] || fail "Escape ended with status $status"

echo "$name: a binary with no pack anywhere says so in one line"
if [ ! -e /usr/local/share/olvend ]; then
    mkdir -p "$work/lonely/bin" "$work/lonely/run"
    cp "$game" "$work/lonely/bin/olvend"
    set +e
    (cd "$work/lonely/run" && env -u DISPLAY -u WAYLAND_DISPLAY "$work/lonely/bin/olvend" >"$work/out" 2>"$work/err")
    set -e
    [ "$(grep -c 'no "img" or "mp3" folder here' "$work/err" || true)" = 1 ] || fail "no line about the missing pack"
    [ ! -s "$work/out" ] || fail "something was printed on stdout"
fi

echo "$name: passed"
