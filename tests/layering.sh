#!/usr/bin/env bash
# The layers run one way: the platform (and the language tables under it)
# includes nothing of the game above it, and the platform names no file of
# the game's pack either: it takes what it must know of them from the game
# (a path the game asks for, the load order its asset table gives). Prints
# each line that breaks this and fails; passing otherwise.
#   tests/layering.sh SOURCE_DIR
set -euo pipefail
root="${1:?usage: layering.sh SOURCE_DIR}"
src="$root/src"
game='main|state|input|screens|room|story'
if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($game)/" \
  "$src/platform" "$src/language"); then
  echo "the platform reaches up into the game:"
  echo "$found"
  exit 1
fi

# The language tables sit under the platform too: they include none of it.
if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]platform/" "$src/language"); then
  echo "the language tables reach up into the platform:"
  echo "$found"
  exit 1
fi

# The game's own folders in layers, each above the ones before it: a folder
# includes its own headers and those of the layers below, never above (the
# story's messages draw over the room; the room knows nothing of them).
layers=(state input room story screens main)
for ((low = 0; low < ${#layers[@]}; ++low)); do
  above=$(IFS='|'; echo "${layers[*]:low+1}")
  [ -n "$above" ] || continue
  if found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($above)/" "$src/${layers[low]}"); then
    echo "src/${layers[low]} reaches up into a layer above it:"
    echo "$found"
    exit 1
  fi
done

# Each file of the pack as the platform could name it: its folder and name
# without the kind or a trailing number ("img/shuzinkou" for
# img/shuzinkou12.png, "mp3/title"), and a long name on its own
# ("howtoplay", as img/en/howtoplay.png).
names=$(cd "$root/assets" && find img mp3 -type f | while IFS= read -r file; do
  stem=${file##*/}
  stem=${stem%.*}
  bare=$(printf '%s' "$stem" | sed 's/[0-9 ]*$//')
  printf '%s/%s\n' "${file%%/*}" "$bare"
  if [ ${#bare} -ge 6 ]; then printf '%s\n' "$bare"; fi
done | LC_ALL=C sort -u)
if found=$(grep -rnF "$names" "$src/platform"); then
  echo "the platform names files of the game's pack:"
  echo "$found"
  exit 1
fi
echo "layering: platform/ and language/ include no game header, language/ no platform header, and each of the game's layers none above it; platform/ names no file of the pack"
