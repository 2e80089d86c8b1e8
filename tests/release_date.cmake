# The release date the build takes from a changelog, as the build reads it:
#   cmake -DCHANGELOG=FILE -DVERSION=X.Y.Z -P release_date.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ReleaseDate.cmake)
olvend_release_date(${CHANGELOG} ${VERSION} date)
message("release ${VERSION} of ${date}")
