# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler
# (crossbuild-essential-arm64), in a root that has the arm64 libraries and
# headers beside the build machine's own (Debian's multiarch:
# /usr/lib/aarch64-linux-gnu, make-root.sh ... arm64). The arm64 folders are
# found by the compiler's architecture, never the build machine's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config reads the arm64 libraries' .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
