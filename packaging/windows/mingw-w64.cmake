# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix
# flavour: std::thread needs it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OLVEND_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OLVEND_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OLVEND_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${OLVEND_MINGW}-windres)
# Libraries and packages are looked for only under the cross roots: the
# compiler's own, and any given with -DCMAKE_FIND_ROOT_PATH (the libraries
# built by build-deps.sh).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${OLVEND_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
