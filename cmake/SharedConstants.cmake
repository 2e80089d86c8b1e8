# Writes the table of constants the faces share (src/platform/
# shared_constants.txt) out as a C++ header and as a JavaScript module:
#   olvend_shared_constants(TABLE HEADER [SCRIPT])
# Each line of the table is `NAME VALUE`, or a comment (#) or blank; the
# comments go along. CMake runs again when the table changes.
function(olvend_shared_constants table header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines ENCODING UTF-8)
  set(cpp "// Written by the build from src/platform/shared_constants.txt: change it there.\n#pragma once\n")
  set(js "// Written by the build from src/platform/shared_constants.txt: change it there.\n")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#(.*)$")
      string(APPEND cpp "//${CMAKE_MATCH_1}\n")
      string(APPEND js "//${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^([A-Z][A-Z0-9_]*) +((0x[0-9a-fA-F]+)|([0-9]+))$")
      string(APPEND cpp "inline constexpr int ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
      string(APPEND js "export const ${CMAKE_MATCH_1} = ${CMAKE_MATCH_2};\n")
    elseif(line STREQUAL "")
      string(APPEND cpp "\n")
      string(APPEND js "\n")
    else()
      message(FATAL_ERROR "${table}: not `NAME VALUE`: ${line}")
    endif()
  endforeach()
  # Written only when they change, so that nothing is rebuilt for nothing
  # (through a scratch file: CMake 3.18's file(CONFIGURE) drops the newlines).
  file(WRITE ${header}.new "${cpp}")
  configure_file(${header}.new ${header} COPYONLY)
  if(ARGC GREATER 2)
    file(WRITE ${ARGV2}.new "${js}")
    configure_file(${ARGV2}.new ${ARGV2} COPYONLY)
  endif()
endfunction()
