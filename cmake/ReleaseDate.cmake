# The release date of the project's version, from CHANGELOG.md: the one
# place a release is written down beside the version in project(). Every
# file that names a release (the Debian changelog, AppStream's <releases>,
# the manual page) is made from the two.
#   olvend_release_date(CHANGELOG VERSION OUT_VAR)
# Fails when the changelog has no entry "## [VERSION] - YYYY-MM-DD": a
# version is not built before its changes are written down.
function(olvend_release_date changelog version out)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  endif()
  file(STRINGS ${changelog} entries REGEX "^## \\[")
  string(REPLACE "." "\\." pattern "${version}")
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^## \\[${pattern}\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${changelog} has no entry \"## [${version}] - YYYY-MM-DD\": write the release's changes "
                      "down before building it (docs/releasing.md)")
endfunction()
