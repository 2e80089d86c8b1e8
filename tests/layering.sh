#!/usr/bin/env bash
# The layers run one way: the platform (and the language tables under it)
# includes nothing of the game above it. Prints each include that breaks
# this and fails; silent and passing otherwise.
#   tests/layering.sh SOURCE_DIR
set -euo pipefail
src="${1:?usage: layering.sh SOURCE_DIR}/src"
game='main|state|input|screens|room|story'
if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($game)/" \
  "$src/platform" "$src/language"); then
  echo "the platform reaches up into the game:"
  echo "$found"
  exit 1
fi
echo "layering: platform/ and language/ include no game header"
