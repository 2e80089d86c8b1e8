# Turns the translation table (src/language/english.tsv) into a C++
# source, so that the program carries its English in itself. Run as a build
# step:
#   cmake -DINPUT=english.tsv -DOUTPUT=english_table.cpp -P TranslationTable.cmake
#
# The table is UTF-8 text, one text a line: the Japanese exactly as the game
# draws it, one tab, the English. "\n" stands for a line break inside a text
# and "\\" for a backslash; lines starting with "#" and empty lines are
# notes. The source defines platform::kEnglishTable (pairs, in the file's
# order) and platform::kEnglishTableSize.
#
# The whole file is rewritten with string operations rather than walked line
# by line: a CMake list would split the texts at every ";".
file(READ "${INPUT}" table)
string(REPLACE "\r" "" table "${table}")
# Notes and empty lines out, a newline after the last line.
string(REGEX REPLACE "^#[^\n]*" "" table "${table}")
string(REGEX REPLACE "\n#[^\n]*" "\n" table "${table}")
string(REGEX REPLACE "\n\n+" "\n" table "${table}")
string(REGEX REPLACE "^\n+" "" table "${table}")
string(APPEND table "\n")
string(REGEX REPLACE "\n\n+" "\n" table "${table}")
if(table STREQUAL "\n")
  message(FATAL_ERROR "${INPUT}: no texts")
endif()
# Each line must hold exactly one tab, between two texts that are not empty.
if(table MATCHES "(^|\n)([^\t\n]*|[^\n]*\t[^\n]*\t[^\n]*|\t[^\n]*|[^\n]*\t)\n")
  message(FATAL_ERROR "${INPUT}: every line needs the Japanese, one tab and the English: \"${CMAKE_MATCH_2}\"")
endif()
# A backslash may only start \n or \\, which C++ reads alike.
string(REPLACE "\\\\" "" checked "${table}")
string(REPLACE "\\n" "" checked "${checked}")
if(checked MATCHES "\\\\")
  message(FATAL_ERROR "${INPUT}: a backslash may only start \\n or \\\\")
endif()
# Quotes escaped for C++; then each line "JA<tab>EN" becomes {"JA", "EN"},
string(REPLACE "\"" "\\\"" table "${table}")
string(REPLACE "\t" "\", \"" table "${table}")
string(REGEX REPLACE "([^\n]+)\n" "    {\"\\1\"},\n" table "${table}")
file(WRITE "${OUTPUT}.new"
  "// Generated from ${INPUT} by cmake/TranslationTable.cmake; do not edit.\n"
  "#include \"language/translation.h\"\n\n"
  "namespace platform {\n"
  "extern const TranslationPair kEnglishTable[] = {\n${table}};\n"
  "extern const std::size_t kEnglishTableSize = sizeof kEnglishTable / sizeof kEnglishTable[0];\n"
  "}  // namespace platform\n")
# Only a changed table is rewritten, so that nothing rebuilds for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
