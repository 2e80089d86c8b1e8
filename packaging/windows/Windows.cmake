# The Windows build (make windows): olvend.exe and the zip a player unpacks
# anywhere and runs, nothing to install.
#
#   olvend-VERSION-windows-x64/
#     olvend.exe          64-bit, a GUI program, every library linked in
#     img/ mp3/           the default pack, found beside the exe; its pictures
#     img@2x/ img@3x/     also at two and three times the pixels, for larger outputs
#     font/               each language's face, cut down to the characters the
#                         game draws in it and renamed (tools/fontsubset):
#                         Windows has none of them; their licences and a note
#                         beside them
#     README.txt
#     licenses/           the licences of everything above, with the versions
#
# Included from the top CMakeLists.txt when cross-compiling with
# packaging/windows/mingw-w64.cmake; OLVEND_WINDOWS_DEPS is the prefix
# build-deps.sh printed.

target_compile_definitions(olvend PRIVATE OLVEND_VERSION="${PROJECT_VERSION}")

# olvend.exe's resources (olvend.rc.in), from the project's one version: the
# icon, every size Explorer asks for drawn from the Linux icon (a 256 px PNG),
# the version details of its Properties, and the manifest (DPI awareness,
# common controls v6, Windows 10 and 11).
enable_language(RC)
find_program(OLVEND_CONVERT convert REQUIRED)
set(OLVEND_ICON ${CMAKE_CURRENT_BINARY_DIR}/olvend.ico)
set(OLVEND_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/olvend.manifest)
set(OLVEND_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(OLVEND_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
add_custom_command(OUTPUT ${OLVEND_ICON}
  COMMAND ${OLVEND_CONVERT} ${PROJECT_SOURCE_DIR}/packaging/olvend.png -strip -define png:exclude-chunks=date,time
          -define icon:auto-resize=256,128,64,48,32,24,16 ${OLVEND_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/olvend.png
  COMMENT "Drawing olvend.ico from packaging/olvend.png")
configure_file(${CMAKE_CURRENT_LIST_DIR}/olvend.manifest.in ${OLVEND_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/olvend.rc.in ${CMAKE_CURRENT_BINARY_DIR}/olvend.rc @ONLY)
# The icon is drawn before the game (in src/) is linked, and a new one
# compiles the resources again.
add_custom_target(olvend-icon DEPENDS ${OLVEND_ICON})
add_dependencies(olvend olvend-icon)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/olvend.rc TARGET_DIRECTORY olvend
  PROPERTIES OBJECT_DEPENDS "${OLVEND_ICON};${OLVEND_MANIFEST}")
target_sources(olvend PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/olvend.rc)
# No console window; the C and C++ runtimes and winpthreads linked in, so
# the exe needs no DLL Windows does not have.
# No link time in the exe's header: the same bytes from every rebuild.
target_link_options(olvend PRIVATE -mwindows -static -static-libgcc -static-libstdc++ LINKER:--no-insert-timestamp)

set(OLVEND_ZIP_NAME olvend-${PROJECT_VERSION}-windows-x64)
set(stage ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME})
# Every licence of what the zip holds, as FILE=NAME: each Debian package's
# copyright file, under the package's name with .txt, which Windows opens in
# Notepad.
set(licenses
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2.copyright=sdl2.txt
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2-image.copyright=sdl2-image.txt
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2-ttf.copyright=sdl2-ttf.txt
  ${OLVEND_WINDOWS_DEPS}/licenses/sdl2-mixer.copyright=sdl2-mixer.txt
  ${OLVEND_WINDOWS_DEPS}/licenses/mpg123.copyright=mpg123.txt
  ${OLVEND_WINDOWS_DEPS}/licenses/freetype.copyright=freetype.txt
  /usr/share/doc/gcc-mingw-w64-base/copyright=gcc-runtime.txt
  /usr/share/doc/mingw-w64-common/copyright=mingw-w64-runtime.txt
  ${PROJECT_SOURCE_DIR}/LICENSE=olvend-LICENSE.txt)
set(copy_licenses)
foreach(license IN LISTS licenses)
  string(REGEX MATCH "^(.*)=([^=]*)$" pair ${license})
  list(APPEND copy_licenses COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_MATCH_1} ${stage}/licenses/${CMAKE_MATCH_2})
endforeach()

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/font ${stage}/licenses
  COMMAND ${CMAKE_STRIP} -o ${stage}/olvend.exe $<TARGET_FILE:olvend>
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/img ${stage}/img
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/img@2x ${stage}/img@2x
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/img@3x ${stage}/img@3x
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets/mp3 ${stage}/mp3
  COMMAND sh ${PROJECT_SOURCE_DIR}/tools/fontsubset/make-subsets.sh ${stage}/font ttf
  ${copy_licenses}
  COMMAND ${CMAKE_COMMAND} -DOUT=${stage} -DVERSION=${PROJECT_VERSION} -DDEPS=${OLVEND_WINDOWS_DEPS}
          -DSOURCE=${PROJECT_SOURCE_DIR} -DCOMPILER=${CMAKE_CXX_COMPILER}
          -P ${CMAKE_CURRENT_LIST_DIR}/write-texts.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}
          ${CMAKE_COMMAND} -E tar cf ${OLVEND_ZIP_NAME}.zip --format=zip ${OLVEND_ZIP_NAME}
  DEPENDS olvend ${CMAKE_CURRENT_LIST_DIR}/README.txt ${CMAKE_CURRENT_LIST_DIR}/write-texts.cmake
          ${PROJECT_SOURCE_DIR}/packaging/VERSIONS.txt.in
          ${PROJECT_SOURCE_DIR}/po/fonts.tsv ${PROJECT_SOURCE_DIR}/po/languages.tsv
  VERBATIM)
add_custom_target(windows-zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${OLVEND_ZIP_NAME}.zip)

# Not in the zip: the music loop played through the exe's own SDL2_mixer,
# for the test under Wine (tests/windows/music_seam.cpp).
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
add_executable(olvend-music-seam ${PROJECT_SOURCE_DIR}/tests/windows/music_seam.cpp)
target_link_libraries(olvend-music-seam PRIVATE SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
target_link_options(olvend-music-seam PRIVATE -static -static-libgcc -static-libstdc++)
