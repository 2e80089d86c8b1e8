#!/usr/bin/env bash
# Fetches Debian source packages from the machine's own archive and unpacks
# them with Debian's patches applied, for the builds that link their own
# copies of the SDL2 family (the Windows exe, the portable Linux build):
#
#   fetch-sources.sh WORK "PACKAGE UPSTREAM_VERSION"...
#
# Writes WORK/src/PACKAGE/ for each and WORK/versions (one "PACKAGE VERSION"
# line each); a second run with WORK/fetched present does nothing. Sources
# come from `apt-get source` with a private apt configuration that adds a
# deb-src entry for the machine's own archive (the machine's sources are
# left alone); apt checks them against the signed archive, and each file is
# checked again here against its .dsc. The upstream version must be the one
# the caller's recipe knows.
set -euo pipefail

WORK=${1:?usage: fetch-sources.sh WORK "PACKAGE VERSION"...}
shift
[ -f "$WORK/fetched" ] && exit 0
log() { echo "fetch-sources: $*" >&2; }

mkdir -p "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$WORK/apt/sources.list.d"
rm -rf "$WORK/src" "$WORK/versions"
mkdir -p "$WORK/src"

# The machine's own archive, with the same suites, as deb-src; Debian's own
# where apt names none.
read -r uri suites <<<"$("$(dirname "$0")/apt-archive.sh")" || true
uri=${uri:-http://deb.debian.org/debian}
suites=${suites:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
cat > "$WORK/apt/sources.list.d/olvend-src.sources" <<SRC
Types: deb-src
URIs: $uri
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
APT=(apt-get -q -o Dir::Etc::SourceList=/dev/null
     -o "Dir::Etc::SourceParts=$WORK/apt/sources.list.d"
     -o "Dir::State::Lists=$WORK/apt/lists" -o "Dir::Cache=$WORK/apt/cache"
     -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
log "fetching sources from $uri ($suites)"
"${APT[@]}" update >&2
names=(); for p in "$@"; do read -r -a fields <<<"$p"; names+=("${fields[0]}"); done
# An archive may lack an upstream tarball's signature (mpg123's .orig.tar.bz2.asc
# is missing from some mirrors), and apt-get then fails though it fetched the
# rest: what is needed is checked against the .dsc below.
(cd "$WORK/src" && "${APT[@]}" source --download-only "${names[@]}" >&2) \
  || log "apt-get source failed to fetch some files; each is checked against its .dsc"

# Each file against the SHA-256 its .dsc lists (an absent upstream signature
# aside: the tarball it signs is checked), then unpacked.
for p in "$@"; do
  read -r -a fields <<<"$p"
  set -- "${fields[@]}"
  dsc=$(ls "$WORK/src/$1"_*.dsc)
  ver=$(sed -n 's/^Version: //p' "$dsc")
  case $ver in "$2"+*|"$2"-*) ;; *) log "$1: found $ver, the recipe builds $2"; exit 1 ;; esac
  sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$dsc" | grep '^ ' | awk '{print $1"  "$3}' \
    | while read -r sum file; do
        case $file in *.asc) [ -f "$WORK/src/$file" ] || continue ;; esac
        echo "$sum  $file"
      done \
    | (cd "$WORK/src" && sha256sum --check --strict --quiet) \
    || { log "$1: checksum mismatch"; exit 1; }
  dpkg-source --no-check -x "$dsc" "$WORK/src/$1" >/dev/null
  echo "$1 $ver" >> "$WORK/versions"
  log "$1 $ver: checksums verified"
done
touch "$WORK/fetched"
