#!/usr/bin/env bash
# The game and its web site built from a copy of the tree in a folder whose
# path has spaces and non-ASCII letters, as a player's "My Games" or
# "ゲーム 開発" has: the make targets quote every path they pass on.
#
#   any_folder.sh SOURCE_TREE
set -euo pipefail
source_tree=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree="$scratch/My Games ゲーム 開発/olvend"
mkdir -p "$tree"
# The files git knows, as a clone has them (with any change not committed).
(cd "$source_tree" && git ls-files -z | tar --null -T - -cf -) | (cd "$tree" && tar -xf -)

fail() { echo "any_folder: FAILED: $*" >&2; exit 1; }
echo "any_folder: building in \"$tree\""
make -C "$tree" --no-print-directory deps-game >/dev/null
cmake --preset desktop -S "$tree" -B "$tree/build" -DOLVEND_BUILD_TESTS=OFF >"$scratch/desktop.log" 2>&1 ||
    { tail -20 "$scratch/desktop.log"; fail "the desktop build could not be configured"; }
cmake --build "$tree/build" -j "${JOBS:-2}" --target olvend olvend-replay >>"$scratch/desktop.log" 2>&1 ||
    { tail -20 "$scratch/desktop.log"; fail "the desktop game did not build"; }
# The game built there plays its title from the tree's own pack.
printf '10\n' >"$scratch/title.txt"
"$tree/build/tools/olvend-replay" --lang ja --assets "$tree/assets" --shot "5=$scratch/title.png" "$scratch/title.txt" \
    >/dev/null || fail "the game built there did not play its title"
[ -s "$scratch/title.png" ] || fail "no picture of the title"
# Its build folder named by a full path, as make dist names it.
make -C "$tree" --no-print-directory web WEB_BUILD="$tree/build-web" JOBS="${JOBS:-2}" >"$scratch/web.log" 2>&1 ||
    { tail -20 "$scratch/web.log"; fail "make web failed"; }
for f in index.html olvend.wasm "img/Title 1.jpg"; do
    [ -s "$tree/build-web/site/$f" ] || fail "the site has no $f"
done
echo "any_folder: passed"
