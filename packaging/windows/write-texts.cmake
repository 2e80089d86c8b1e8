cmake_minimum_required(VERSION 3.25)
# Writes the zip's README.txt and licenses/VERSIONS.txt (cmake -P, from
# Windows.cmake), in Windows' line endings so that Notepad shows them right.
file(READ ${SOURCE}/packaging/windows/README.txt readme)
string(REPLACE "@VERSION@" "${VERSION}" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${OUT}/README.txt "${readme}")

file(READ ${DEPS}/versions built)
execute_process(COMMAND ${COMPILER} --version OUTPUT_VARIABLE compiler)
string(REGEX REPLACE "\n.*" "" compiler "${compiler}")
set(text "Olvend ${VERSION} for Windows: what is bundled, and under which licence

The game itself (code, pictures, music) is under the MIT licence
(olvend-LICENSE.txt).

olvend.exe has these libraries linked in, built from Debian's source packages
(name and Debian version):
${built}
and the runtime of ${compiler}
(libstdc++, libgcc, winpthreads: licences in gcc-runtime.txt and
mingw-w64-runtime.txt).

The fonts in font/ are subsets of fonts Debian packages, one for each
language's face; font/README.txt says which is which and how to put an
original back, and their licences lie beside them (font/LICENSE-*.txt).

Each of the other files here is a Debian package's copyright file, named
after what it covers: every licence of that package, in full
(sdl2.txt, sdl2-image.txt, sdl2-ttf.txt, sdl2-mixer.txt, mpg123.txt,
freetype.txt: the libraries above).
")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}/licenses/VERSIONS.txt "${text}")
