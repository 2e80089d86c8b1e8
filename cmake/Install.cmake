# Installing the game and packaging it for Debian.
#
#   cmake --install BUILD [--prefix DIR]   the game, its default pack, desktop entry and icon
#   cpack --config BUILD/CPackConfig.cmake  olvend_VERSION_ARCH.deb (or: make package)
#
# Layout under the prefix (GNU directories):
#   bin/olvend
#   share/olvend/img/..., share/olvend/mp3/...        the default pack
#   share/applications/olvend.desktop
#   share/icons/hicolor/256x256/apps/olvend.png
# The game finds share/olvend from bin/olvend wherever the prefix is moved,
# and at the configured prefix (src/platform/sdl/asset_pack.cpp).
include(GNUInstallDirs)

# What `olvend --version` says.
target_compile_definitions(olvend PRIVATE OLVEND_VERSION="${PROJECT_VERSION}")

install(TARGETS olvend RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/img ${PROJECT_SOURCE_DIR}/assets/mp3
        DESTINATION ${CMAKE_INSTALL_DATADIR}/olvend COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/olvend.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/olvend.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT game)

# The Debian package: exactly the rules above (the tools and tests stay in
# the build tree), the binary stripped of its debugging sections.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME olvend)
set(CPACK_PACKAGE_VENDOR "Olvend developers")
set(CPACK_PACKAGE_CONTACT "Olvend developers <olvend@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "short exploration game with Japanese text")
set(CPACK_PACKAGE_DESCRIPTION
    "A student preparing for his university entrance exams walks around his room, examines five things, answers a few yes/no prompts and reaches one of three endings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Named by hand rather than by dpkg-shlibdeps: the libraries the game opens
# at run time (the image decoders inside SDL2_image, the MP3 decoder inside
# SDL2_mixer) and the font it draws every text with are not all visible in
# the binary's own links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libfontconfig1, fonts-ipafont-gothic")
include(CPack)
