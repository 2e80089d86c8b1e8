# The portable Linux build (make linux): olvend for any x86-64 distribution
# since 2020, built in a Debian 11 root (packaging/linux/build.sh) so that it
# needs no glibc newer than 2.31. SDL2 and its companions, libstdc++ and
# libgcc are linked in; what it loads from the system is glibc and, at run
# time, whichever of SDL's back ends the system has (X11 or Wayland,
# PulseAudio, PipeWire through it, or ALSA).
#
# Included from the top CMakeLists.txt with -DOLVEND_PORTABLE=ON; the
# folder around the binary is made by packaging/linux/build.sh.

target_compile_definitions(olvend PRIVATE OLVEND_VERSION="${PROJECT_VERSION}")
target_link_options(olvend PRIVATE -static-libstdc++ -static-libgcc)
