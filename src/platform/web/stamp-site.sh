#!/bin/sh
# Names the site's build after its files, and writes the service worker that
# keeps exactly those files (sw.js, from site/sw.js beside this script):
#
#   stamp-site.sh SITE
#
# The build's name is a digest of every file but sw.js, index.html taken
# with its own stamp blanked, so a changed file anywhere makes a new build:
# its new service worker replaces the old one and its cache on the next
# visit. Safe to run again on a stamped site (make-site.sh runs it last).
set -eu

if [ $# -ne 1 ]; then
    echo "usage: stamp-site.sh SITE" >&2
    exit 2
fi
site=$1
here=$(cd "$(dirname "$0")" && pwd)
marker='<meta name="olvend-build" content="'

if ! grep -qF "$marker" "$site/index.html"; then
    echo "stamp-site.sh: $site/index.html has no build stamp to fill" >&2
    exit 1
fi
sed -i "s|${marker}[^\"]*\"|${marker}@BUILD@\"|" "$site/index.html"

files=$(mktemp)
trap 'rm -f "$files"' EXIT
(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort) >"$files"
build=$( (cd "$site" && while IFS= read -r file; do
    printf '%s\n' "$file"
    sha256sum <"$file"
done <"$files") | sha256sum | cut -c1-16)

sed -i "s|${marker}@BUILD@\"|${marker}$build\"|" "$site/index.html"
# ["index.html", PATH, ...] as a JavaScript array.
list=$(sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/' "$files" | paste -sd, -)
awk -v build="$build" -v files="[$list]" '{
        at = index($0, "@BUILD@"); if (at > 0) $0 = substr($0, 1, at - 1) build substr($0, at + 7)
        at = index($0, "@FILES@"); if (at > 0) $0 = substr($0, 1, at - 1) files substr($0, at + 7)
        print }' \
    "$here/site/sw.js" >"$site/sw.js"
echo "stamp-site.sh: build $build"
