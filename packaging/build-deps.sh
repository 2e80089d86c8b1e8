#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_ttf (with FreeType) and SDL2_mixer from
# Debian's own source packages, as static libraries, into a cache outside
# the build tree, for a download that carries its own copies:
#
#   build-deps.sh windows CACHE_ROOT   64-bit Windows, with Debian's mingw-w64
#   build-deps.sh linux CACHE_ROOT     x86-64 Linux, built in a Debian 11 root
#                                      (linux/make-root.sh) with its g++ 10
#                                      and glibc 2.31
#   build-deps.sh linux-arm64 CACHE_ROOT
#                                      64-bit ARM Linux, cross-built in a
#                                      Debian 11 root the same way
#
# Prints the prefix it built (or found) on stdout: CACHE_ROOT/<the versions>
# for Windows, CACHE_ROOT/linux/<the versions> for Linux,
# CACHE_ROOT/linux-arm64/<the versions> for ARM; a second run finds it and
# builds nothing. The sources are Debian's, checked
# (fetch-sources.sh).
#
# On Linux (either), SDL's video and sound back ends (X11, Wayland, PulseAudio,
# PipeWire, ALSA) are not linked: SDL loads whichever the system has when the
# game starts, so a system without one of them still starts the game.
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

TARGET=${1:?usage: build-deps.sh windows|linux|linux-arm64 CACHE_ROOT}
CACHE_ROOT=${2:?usage: build-deps.sh windows|linux|linux-arm64 CACHE_ROOT}
JOBS=${JOBS:-2}
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$CACHE_ROOT"
CACHE_ROOT=$(realpath "$CACHE_ROOT")

# How each target's builds run (RUN: a command the cmake calls go through),
# what they are configured with, and SDL's own options.
case $TARGET in
windows)
  RUN=()
  CONFIGURE=(-DCMAKE_TOOLCHAIN_FILE="$HERE/windows/mingw-w64.cmake")
  SDL_OPTIONS=(-DSDL2_DISABLE_SDL2MAIN=OFF -DSDL_RENDER_D3D=ON)
  OUT=$CACHE_ROOT ;;
linux | linux-arm64)
  # Built in the Debian 11 root, the cache bound at the same path inside.
  arch=amd64
  [ "$TARGET" = linux-arm64 ] && arch=arm64
  build_root=$("$HERE/linux/make-root.sh" "$CACHE_ROOT" bullseye build "$arch")
  RUN=("$HERE/linux/in-root.sh" "$build_root" --bind "$CACHE_ROOT" --bind "$HERE/linux" --)
  CONFIGURE=(-DCMAKE_POSITION_INDEPENDENT_CODE=ON)
  [ "$arch" = arm64 ] && CONFIGURE+=(-DCMAKE_TOOLCHAIN_FILE="$HERE/linux/aarch64-linux-gnu.cmake")
  SDL_OPTIONS=(-DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR=OFF
               -DSDL_PULSEAUDIO_SHARED=ON -DSDL_PIPEWIRE_SHARED=ON -DSDL_ALSA_SHARED=ON
               -DSDL_JACK=OFF -DSDL_SNDIO=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF
               -DSDL_KMSDRM=OFF -DSDL_RPI=OFF -DSDL_IBUS=OFF -DSDL_LIBSAMPLERATE=OFF)
  OUT=$CACHE_ROOT/$TARGET ;;
*) echo "build-deps.sh: no target $TARGET (windows, linux or linux-arm64)" >&2; exit 2 ;;
esac

key=""
for p in "${PACKAGES[@]}"; do read -r -a fields <<<"$p"; set -- "${fields[@]}"; key+="${key:+_}$3-$2"; done
PREFIX=$OUT/$key-r$RECIPE
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

log() { echo "build-deps: $*" >&2; }
# Kept until everything is built, so that an interrupted run goes on where
# it stopped.
WORK=$OUT/.work-$key-r$RECIPE
"$HERE/fetch-sources.sh" "$WORK" "${PACKAGES[@]}"

cmake_build() { # source dir, build name, options...
  local src=$1 name=$2; shift 2
  [ -f "$WORK/$name.done" ] && return 0
  log "building $name"
  "${RUN[@]}" cmake -S "$src" -B "$WORK/build/$name" -G "Unix Makefiles" -Wno-dev \
    "${CONFIGURE[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/$name.log" 2>&1 \
    || { tail -30 "$WORK/$name.log" >&2; exit 1; }
  if ! { "${RUN[@]}" cmake --build "$WORK/build/$name" -j "$JOBS" && "${RUN[@]}" cmake --install "$WORK/build/$name"; } \
    >>"$WORK/$name.log" 2>&1; then
    tail -30 "$WORK/$name.log" >&2
    exit 1
  fi
  touch "$WORK/$name.done"
}

cmake_build "$WORK/src/libsdl2" sdl2 \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF "${SDL_OPTIONS[@]}"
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
if [ "$TARGET" = windows ]; then
  sed -i -E 's/^set\(MPG123_LINK_LIBRARIES "" /set(MPG123_LINK_LIBRARIES "shlwapi" /' \
    "$PREFIX/lib/cmake/SDL2_mixer/FindMPG123.cmake"
fi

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
