# Installing the game and packaging it for Debian.
#
#   cmake --install BUILD [--prefix DIR]   the game in the plain layout, with its desktop files
#   cpack --config BUILD/CPackConfig.cmake  olvend_VERSION_ARCH.deb (or: make package)
#
# Two layouts (cmake/Layout.cmake), as install components:
#   game     the plain layout, installed by `cmake --install`:
#              bin/olvend, share/olvend/img/..., share/olvend/mp3/...
#   debian   Debian's games layout, only in the package (EXCLUDE_FROM_ALL):
#              games/olvend, share/games/olvend/img/..., .../mp3/...
#   desktop  in both: share/applications/olvend.desktop,
#              share/icons/hicolor/256x256/apps/olvend.png,
#              share/metainfo/ID.metainfo.xml, share/man/man6/olvend.6.gz,
#              share/doc/olvend/copyright and changelog.gz
# The game finds its pack from its own binary in either layout, and at the
# configured prefix (src/platform/sdl/asset_pack.cpp).
include(${PROJECT_SOURCE_DIR}/cmake/Layout.cmake)

# What `olvend --version` says.
target_compile_definitions(olvend PRIVATE OLVEND_VERSION="${PROJECT_VERSION}")

set(OLVEND_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
# The AppStream component id (reverse DNS): also the metainfo file's name.
set(OLVEND_APPSTREAM_ID example.olvend.olvend)

install(TARGETS olvend RUNTIME DESTINATION ${OLVEND_PLAIN_BINDIR} COMPONENT game)
# The pack: its pictures at the three densities it is painted at, and its music.
set(OLVEND_PACK_FOLDERS ${PROJECT_SOURCE_DIR}/assets/img ${PROJECT_SOURCE_DIR}/assets/img@2x
    ${PROJECT_SOURCE_DIR}/assets/img@3x ${PROJECT_SOURCE_DIR}/assets/mp3)
install(DIRECTORY ${OLVEND_PACK_FOLDERS} DESTINATION ${OLVEND_PLAIN_PACKDIR} COMPONENT game)
install(TARGETS olvend RUNTIME DESTINATION ${OLVEND_GAMES_BINDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(DIRECTORY ${OLVEND_PACK_FOLDERS} DESTINATION ${OLVEND_GAMES_PACKDIR} COMPONENT debian EXCLUDE_FROM_ALL)
# Stripped for the package, the binary also loses its .comment section (the
# compilers' names and versions), as in Debian's own packages; CMake's strip
# leaves it.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${OLVEND_GAMES_BINDIR}/olvend\" COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT debian EXCLUDE_FROM_ALL)
endif()

# The files that name the release (the manual page, the Debian changelog,
# AppStream's metadata) are made from the one version, project()'s, and its
# date in CHANGELOG.md.
include(${PROJECT_SOURCE_DIR}/cmake/ReleaseDate.cmake)
olvend_release_date(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION} OLVEND_RELEASE_DATE)
execute_process(COMMAND date -u -R -d "${OLVEND_RELEASE_DATE} 00:00:00"
                OUTPUT_VARIABLE OLVEND_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(OLVEND_MADE ${CMAKE_CURRENT_BINARY_DIR}/packaging)
foreach(source olvend.6 changelog olvend.metainfo.xml)
  configure_file(${OLVEND_PACKAGING}/${source}.in ${OLVEND_MADE}/${source} @ONLY)
endforeach()

# The manual page and the changelog are installed compressed (gzip -9n: no
# name or time in the header, so the package is the same from build to build).
set(OLVEND_COMPRESSED)
foreach(source olvend.6 changelog)
  set(output ${OLVEND_MADE}/${source}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${OLVEND_MADE}/${source} ${output}
    DEPENDS ${OLVEND_MADE}/${source}
    VERBATIM)
  list(APPEND OLVEND_COMPRESSED ${output})
endforeach()
add_custom_target(olvend-packaging ALL DEPENDS ${OLVEND_COMPRESSED})

install(FILES ${OLVEND_PACKAGING}/olvend.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES ${OLVEND_PACKAGING}/olvend.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT desktop)
install(FILES ${OLVEND_MADE}/olvend.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${OLVEND_APPSTREAM_ID}.metainfo.xml
        COMPONENT desktop)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/olvend.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT desktop)
install(FILES ${OLVEND_PACKAGING}/copyright ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/olvend COMPONENT desktop)

# The Debian package: the games layout and the desktop files, one package
# (the tools and tests stay in the build tree), the binary stripped of its
# debugging sections.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME olvend)
set(CPACK_PACKAGE_VENDOR "The Olvend developers")
# A name and an address; the project has no mail domain of its own yet, so
# the address is at a reserved example domain until it has one.
set(CPACK_PACKAGE_CONTACT "The Olvend developers <developers@olvend.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Shown by the generators that show one (an installer); the .deb carries
# share/doc/olvend/copyright instead.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short exploration game with Japanese text")
# Lines of at most 80 columns once CPack indents them by one space.
set(CPACK_PACKAGE_DESCRIPTION
    "A student preparing for his university entrance exams walks around his
room, examines five things, answers a few yes/no prompts and reaches one of
three endings. Played with the keyboard or a game pad, in a window or full
screen; the texts are in Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL debian desktop)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://olvend.example/)
# The libraries the binary links (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, the
# C and C++ runtimes), with the versions their symbols need: dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Added by hand: the font draws every text.
# The faces the languages are drawn in (po/fonts.tsv), from Debian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-dejavu-core, fonts-noto-cjk, fonts-noto-core")
include(CPack)
