#!/bin/sh
# Puts Olvend in the desktop's menu, for this user: writes
# ~/.local/share/applications/olvend.desktop (this folder's olvend.desktop,
# pointing at this folder) and the icon beside the user's other icons.
#   ./add-to-menu.sh            add it
#   ./add-to-menu.sh --remove   take it away again
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data/applications/olvend.desktop
icon=$data/icons/hicolor/256x256/apps/olvend.png

if [ "${1:-}" = --remove ]; then
    rm -f "$entry" "$icon"
    echo "Olvend is no longer in the menu."
    exit 0
fi
mkdir -p "$(dirname "$entry")" "$(dirname "$icon")"
cp "$here/olvend.png" "$icon"
# The folder's path may hold spaces or quotes: Exec quotes it as desktop
# entries ask (a backslash before " ` $ and \, itself written twice; %%).
quoted=$(printf '%s' "$here/olvend" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/%/%%/g')
while IFS= read -r line; do
    case $line in
    Exec=*) printf 'Exec="%s"\n' "$quoted" ;;
    *) printf '%s\n' "$line" ;;
    esac
done <"$here/olvend.desktop" >"$entry"
echo "Olvend is in the menu ($entry)."
