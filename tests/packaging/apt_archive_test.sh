#!/usr/bin/env bash
# The archive the source builds fetch from, read from apt's sources in each
# format a machine may have: deb822 stanzas, one-line entries (as the Debian
# installer and mmdebstrap write them), both, or none at all.
#
#   apt_archive_test.sh PATH/TO/apt-archive.sh
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME EXPECTED, with the case's files in $work/NAME (an apt dir).
check() {
    local got
    if ! got=$(bash "$script" "$work/$1" 2>&1); then
        echo "apt_archive: $1: FAILED: exited non-zero: $got"
        failed=1
    elif [ "$got" != "$2" ]; then
        echo "apt_archive: $1: FAILED: got \"$got\", expected \"$2\""
        failed=1
    else
        echo "apt_archive: $1: ok"
    fi
}
case_dir() { mkdir -p "$work/$1/sources.list.d"; }

case_dir deb822
cat >"$work/deb822/sources.list.d/debian.sources" <<'SRC'
Types: deb
# a mirror's comment between the fields
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
SRC
check deb822 "http://mirror.example/debian bookworm bookworm-updates"

# Fields in another order, and only deb-src before the binary stanza.
case_dir deb822-order
cat >"$work/deb822-order/sources.list.d/debian.sources" <<'SRC'
Types: deb-src
URIs: http://src.example/debian
Suites: trixie

Suites: trixie
Components: main
URIs: http://bin.example/debian/
Types: deb
SRC
check deb822-order "http://bin.example/debian/ trixie"

# One line each, as the installer writes them: no sources.list.d files at all.
mkdir -p "$work/one-line"
cat >"$work/one-line/sources.list" <<'SRC'
# deb cdrom:[Debian GNU/Linux 12]/ bookworm main
deb http://mirror.example/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm main
deb-src http://mirror.example/debian bookworm main
deb [ arch=amd64 ] http://mirror.example/debian bookworm-updates main contrib
deb http://mirror.example/debian bookworm main non-free-firmware
SRC
check one-line "http://mirror.example/debian bookworm bookworm-updates"

# A .list file beside an empty sources.list.d, and a third-party archive.
case_dir list-file
printf 'deb http://other.example/ubuntu jammy main\ndeb http://mirror.example/debian bullseye main\n' \
    >"$work/list-file/sources.list.d/debian.list"
check list-file "http://mirror.example/debian bullseye"

# Both formats: the deb822 stanza is read first.
case_dir both
printf 'Types: deb\nURIs: http://a.example/debian\nSuites: bookworm\n' >"$work/both/sources.list.d/a.sources"
printf 'deb http://b.example/debian bookworm main\n' >"$work/both/sources.list"
check both "http://a.example/debian bookworm"

# Nothing for Debian: no line, and no failure (the caller falls back).
case_dir none
check none ""
mkdir -p "$work/missing"
check missing ""

exit $failed
