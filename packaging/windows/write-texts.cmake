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
# licenses/VERSIONS.txt: what the exe has linked in, the libraries
# (packaging/VERSIONS.txt.in, which the Linux tarball's is written from too).
file(READ ${SOURCE}/packaging/VERSIONS.txt.in text)
string(STRIP "${built}" built)
string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
string(REPLACE "@SYSTEM@" "Windows" text "${text}")
string(REPLACE "@BINARY@" "olvend.exe" text "${text}")
string(REPLACE "@LIBRARIES@" "${built}" text "${text}")
string(REPLACE "@COMPILER@" "${compiler}" text "${text}")
string(REPLACE "@RUNTIME@" "libstdc++, libgcc, winpthreads: licences in gcc-runtime.txt and
mingw-w64-runtime.txt" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT}/licenses/VERSIONS.txt "${text}")
