#!/usr/bin/env bash
# Prints the machine's own Debian archive as apt is set up to use it, the
# address and its suites on one line ("URI SUITE..."), for the builds that
# fetch Debian's sources from the same place (fetch-sources.sh):
#
#   apt-archive.sh [APT_DIR]     APT_DIR: /etc/apt unless given
#
# apt takes its sources in two formats, and a machine may have either or
# both: deb822 stanzas in sources.list.d/*.sources (what Debian 12's images
# write) and one-line entries in sources.list and sources.list.d/*.list (what
# the installer, mmdebstrap and older systems write). The first entry for
# the main archive wins (not debian-security, whose sources are another
# archive's); its suites are those the entries for that address name.
# Prints nothing, and exits 0, where no entry is for Debian's archive.
set -euo pipefail

dir=${1:-/etc/apt}
files=()
for f in "$dir"/sources.list.d/*.sources; do [ -f "$f" ] && files+=("$f"); done
deb822=${#files[@]}
[ -f "$dir/sources.list" ] && files+=("$dir/sources.list")
for f in "$dir"/sources.list.d/*.list; do [ -f "$f" ] && files+=("$f"); done
[ ${#files[@]} -gt 0 ] || exit 0

# The deb822 files first, as apt reads them; a stanza is a run of lines
# between blank ones, its fields in any order, "#" lines are comments.
awk -v deb822="$deb822" '
function archive(uri) { return uri ~ /debian\/?$/ }
function stanza_end() {
    if (types ~ /(^| )deb( |$)/ && archive(uris) && found == "") { found = uris; suites = stanza_suites }
    types = ""; uris = ""; stanza_suites = ""
}
FNR == 1 && NR > 1 && in822 { stanza_end() }
FNR == 1 { in822 = ++file <= deb822 }
/^[[:space:]]*#/ { next }
in822 && /^[[:space:]]*$/ { stanza_end(); next }
in822 {
    field = tolower($1); $1 = ""; sub(/^ +/, "")
    if (field == "types:") types = $0
    if (field == "uris:") uris = $1
    if (field == "suites:") stanza_suites = $0
    next
}
$1 == "deb" {
    i = 2
    if ($i ~ /^\[/) { while ($i !~ /\]$/ && i < NF) i++; i++ }
    if (!archive($i)) next
    if (found == "") found = $i
    if ($i == found && index(" " suites " ", " " $(i + 1) " ") == 0) suites = suites (suites == "" ? "" : " ") $(i + 1)
}
END {
    if (in822) stanza_end()
    if (found != "") print found, suites
}' "${files[@]}"
