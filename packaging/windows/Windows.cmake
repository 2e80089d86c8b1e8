# The Windows build (make windows): olvend.exe and the zip a player unpacks
# anywhere and runs, nothing to install.
#
#   olvend-VERSION-windows-x64/
#     olvend.exe          64-bit, a GUI program, every library linked in
#     img/ mp3/           the default pack, found beside the exe
#     font/ipag.ttf       IPAGothic, unmodified (Windows has no such face)
#     font/ipagp.ttf      IPAPGothic, unmodified, for English
#     README.txt
#     licenses/           the licences of everything above, with the versions
#
# Included from the top CMakeLists.txt when cross-compiling with
# packaging/windows/mingw-w64.cmake; OLVEND_WINDOWS_DEPS is the prefix
# build-deps.sh printed.

target_compile_definitions(olvend PRIVATE OLVEND_VERSION="${PROJECT_VERSION}")
# No console window; the C and C++ runtimes and winpthreads linked in, so
# the exe needs no DLL Windows does not have.
target_link_options(olvend PRIVATE -mwindows -static -static-libgcc -static-libstdc++)

set(OLVEND_ZIP_NAME olvend-${PROJECT_VERSION}-windows-x64)
set(stage ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME})
set(OLVEND_FONT_FILE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
set(OLVEND_FONT_LICENSE /usr/share/doc/fonts-ipafont-gothic/copyright)
set(licenses
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2.copyright
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2-image.copyright
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2-ttf.copyright
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2-mixer.copyright
  ${OLVEND_WINDOWS_DEPS}/licenses/mpg123.copyright
  ${OLVEND_WINDOWS_DEPS}/licenses/freetype.copyright)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/font ${stage}/licenses
  COMMAND ${CMAKE_STRIP} -o ${stage}/olvend.exe $<TARGET_FILE:olvend>
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/img ${stage}/img
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/mp3 ${stage}/mp3
  COMMAND ${CMAKE_COMMAND} -E copy ${OLVEND_FONT_FILE} ${stage}/font/ipag.ttf
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf ${stage}/font/ipagp.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/licenses/olvend-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${OLVEND_FONT_LICENSE} ${stage}/licenses/ipafont-gothic.copyright
  COMMAND ${CMAKE_COMMAND} -E copy ${licenses} ${stage}/licenses/
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/gcc-mingw-w64-base/copyright ${stage}/licenses/gcc-runtime.copyright
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/mingw-w64-common/copyright ${stage}/licenses/mingw-w64-runtime.copyright
  COMMAND ${CMAKE_COMMAND} -DOUT=${stage} -DVERSION=${PROJECT_VERSION} -DDEPS=${OLVEND_WINDOWS_DEPS}
          -DSOURCE=${PROJECT_SOURCE_DIR} -DCOMPILER=${CMAKE_CXX_COMPILER}
          -P ${CMAKE_CURRENT_LIST_DIR}/write-texts.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}
          ${CMAKE_COMMAND} -E tar cf ${OLVEND_ZIP_NAME}.zip --format=zip ${OLVEND_ZIP_NAME}
  DEPENDS olvend ${CMAKE_CURRENT_LIST_DIR}/README.txt ${CMAKE_CURRENT_LIST_DIR}/write-texts.cmake
  VERBATIM)
add_custom_target(windows-zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME}.zip)

# Not in the zip: the music loop played through the exe's own SDL2_mixer,
# for the test under Wine (tests/windows/music_seam.cpp).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
add_executable(olvend-music-seam ${PROJECT_SOURCE_DIR}/tests/windows/music_seam.cpp)
target_link_libraries(olvend-music-seam PRIVATE SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
target_link_options(olvend-music-seam PRIVATE -static -static-libgcc -static-libstdc++)
