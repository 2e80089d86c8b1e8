# The two layouts the game is installed in, relative to the prefix. The game
# finds its pack from its own binary in either (src/platform/sdl/asset_pack.cpp);
# cmake/Install.cmake installs into them.
#   plain   `cmake --install BUILD --prefix DIR`:  bin/olvend, share/olvend/
#   games   the Debian package (Debian's games policy):
#           games/olvend, share/games/olvend/   (/usr/games, /usr/share/games)
include(GNUInstallDirs)
set(OLVEND_PLAIN_BINDIR ${CMAKE_INSTALL_BINDIR})
set(OLVEND_PLAIN_PACKDIR ${CMAKE_INSTALL_DATADIR}/olvend)
set(OLVEND_GAMES_BINDIR games)
set(OLVEND_GAMES_PACKDIR share/games/olvend)
