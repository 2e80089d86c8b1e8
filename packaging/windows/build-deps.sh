#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_ttf (with FreeType) and SDL2_mixer for 64-bit
# Windows with Debian's mingw-w64, from Debian's own source packages, as static
# libraries, into a cache outside the build tree:
#
#   build-deps.sh CACHE_ROOT      prints the prefix it built (or found) on stdout
#
# The prefix is CACHE_ROOT/<the versions>: a second run finds it and builds
# nothing. Sources come from `apt-get source` with a private apt
# configuration that adds a deb-src entry for the machine's own archive (the
# machine's sources are left alone); apt checks them against the signed
# archive, and each file is checked again here against its .dsc.
#
# Only what the game uses is built: SDL2's video, events, audio, joystick and
# renderer; PNG and JPEG through SDL2_image's bundled stb_image; MP3 through
# libmpg123, as on Linux, because it honours the LAME header's encoder delay
# and padding that make the music loop seamless (SDL2_mixer's bundled dr_mp3
# plays them, and the silent Info frame, as sound: a gap of about 110 ms at
# every turn of the loop); FreeType without zlib, bzip2, png, harfbuzz or
# brotli.
set -euo pipefail

# Debian source package, upstream version expected, the name used in the key.
PACKAGES=(
  "libsdl2 2.26.5 sdl2"
  "libsdl2-image 2.6.3 sdl2-image"
  "freetype 2.12.1 freetype"
  "libsdl2-ttf 2.20.1 sdl2-ttf"
  "mpg123 1.31.2 mpg123"
  "libsdl2-mixer 2.6.2 sdl2-mixer"
)
# Bump when the build options below change, so the cache is rebuilt.
RECIPE=2

CACHE_ROOT=${1:?usage: build-deps.sh CACHE_ROOT}
JOBS=${JOBS:-2}
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLCHAIN=$HERE/mingw-w64.cmake

key=""
for p in "${PACKAGES[@]}"; do read -r -a fields <<<"$p"; set -- "${fields[@]}"; key+="${key:+_}$3-$2"; done
PREFIX=$CACHE_ROOT/$key-r$RECIPE
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log() { echo "build-deps: $*" >&2; }
# Kept until everything is built, so that an interrupted run goes on where
# it stopped.
WORK=$CACHE_ROOT/.work-$key-r$RECIPE
mkdir -p "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$WORK/apt/sources.list.d"
if [ ! -f "$WORK/fetched" ]; then
rm -rf "$WORK/src" "$WORK/versions"
mkdir -p "$WORK/src"

# The machine's own archive (the first deb822 or one-line entry for Debian),
# with the same suites, as deb-src.
uri=$(grep -hsE '^URIs:.*debian/?$' /etc/apt/sources.list.d/*.sources | head -1 | awk '{print $2}')
suites=$(grep -hsE -A1 '^URIs:.*debian/?$' /etc/apt/sources.list.d/*.sources | grep -m1 '^Suites:' | cut -d' ' -f2-)
if [ -z "$uri" ]; then
  uri=$(grep -hsE '^deb +(\[[^]]*\] +)?[a-z]+://[^ ]*debian/? ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        | head -1 | sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{print $1}')
  suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
fi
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
names=(); for p in "${PACKAGES[@]}"; do read -r -a fields <<<"$p"; set -- "${fields[@]}"; names+=("$1"); done
# An archive may lack an upstream tarball's signature (mpg123's .orig.tar.bz2.asc
# is missing from some mirrors), and apt-get then fails though it fetched the
# rest: what is needed is checked against the .dsc below.
(cd "$WORK/src" && "${APT[@]}" source --download-only "${names[@]}" >&2) \
  || log "apt-get source failed to fetch some files; each is checked against its .dsc"

# Each file against the SHA-256 its .dsc lists (an absent upstream signature
# aside: the tarball it signs is checked), then unpacked with Debian's patches
# applied; the upstream version must be the one this recipe knows.
for p in "${PACKAGES[@]}"; do
  read -r -a fields <<<"$p"
  set -- "${fields[@]}"
  dsc=$(ls "$WORK/src/$1"_*.dsc)
  ver=$(sed -n 's/^Version: //p' "$dsc")
  case $ver in "$2"+*|"$2"-*) ;; *) log "$1: found $ver, this recipe builds $2"; exit 1 ;; esac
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
fi

cmake_build() { # source dir, build name, options...
  local src=$1 name=$2; shift 2
  [ -f "$WORK/$name.done" ] && return 0
  log "building $name"
  cmake -S "$src" -B "$WORK/build/$name" -G "Unix Makefiles" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/$name.log" 2>&1 \
    || { tail -30 "$WORK/$name.log" >&2; exit 1; }
  if ! { cmake --build "$WORK/build/$name" -j "$JOBS" && cmake --install "$WORK/build/$name"; } \
    >>"$WORK/$name.log" 2>&1; then
    tail -30 "$WORK/$name.log" >&2
    exit 1
  fi
  touch "$WORK/$name.done"
}

cmake_build "$WORK/src/libsdl2" sdl2 \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  -DSDL_VULKAN=OFF -DSDL_RENDER_D3D=ON -DSDL_OPENGLES=OFF
cmake_build "$WORK/src/libsdl2-image" sdl2-image \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# SDL2_image's CMake package asks for libjpeg and libpng even when stb_image
# decodes both and nothing links them: told so here.
sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$PREFIX/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
cmake_build "$WORK/src/freetype" freetype \
  -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
  -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
cmake_build "$WORK/src/libsdl2-ttf" sdl2-ttf \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# libmpg123 alone: no libout123, no programs, no network streams. Its
# messages name its source files as on Linux (src/libmpg123/parse.c), not
# by the path they were built at.
cmake_build "$WORK/src/mpg123/ports/cmake" mpg123 \
  -DBUILD_LIBOUT123=OFF -DBUILD_PROGRAMS=OFF -DNETWORK=OFF \
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$WORK/src/mpg123/="
cmake_build "$WORK/src/libsdl2-mixer" sdl2-mixer \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=OFF -DSDL2MIXER_MP3_MPG123=ON
# libmpg123 opens files through Windows' path functions (shlwapi), which the
# FindMPG123 module SDL2_mixer's CMake package uses does not know: told so here.
sed -i -E 's/^set\(MPG123_LINK_LIBRARIES "" /set(MPG123_LINK_LIBRARIES "shlwapi" /' \
  "$PREFIX/lib/cmake/SDL2_mixer/FindMPG123.cmake"

# The licences of what goes into the exe, for the zip.
mkdir -p "$PREFIX/licenses"
for p in "${PACKAGES[@]}"; do
  read -r -a fields <<<"$p"
  set -- "${fields[@]}"
  cp "$WORK/src/$1/debian/copyright" "$PREFIX/licenses/$3.copyright"
done
# mpg123's names the LGPL 2.1 without its text, which goes with the exe too.
{ echo; echo "The GNU Lesser General Public License version 2.1, from mpg123's COPYING:"; echo
  cat "$WORK/src/mpg123/COPYING"; } >> "$PREFIX/licenses/mpg123.copyright"
cp "$WORK/versions" "$PREFIX/versions"
touch "$PREFIX/.complete"
rm -rf "$WORK"
log "done: $PREFIX"
echo "$PREFIX"
