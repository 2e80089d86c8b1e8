#!/usr/bin/env bash
# Runs a command inside a Debian root made by make-root.sh, in a mount
# namespace of its own (the binds go away with it, and the command with
# in-root.sh: killing it kills what runs inside), as root:
#
#   in-root.sh ROOT [--bind DIR]... [--cd DIR] [--emulator FILE] -- COMMAND [ARG]...
#
# Each DIR is bound at the same path inside, so that a path means the same
# inside and out (a build tree, a cache, the X server's socket). The
# command keeps the caller's environment, with the root's own PATH.
#
# A root of another architecture (make-root.sh ... arm64) has nothing this
# machine can run, not even a shell: COMMAND is then run by FILE, a static
# emulator (qemu-aarch64-static) bound in from outside, as FILE COMMAND ARG...
# COMMAND must be a path, as no shell looks it up.
set -euo pipefail

root=${1:?usage: in-root.sh ROOT [--bind DIR]... [--cd DIR] -- COMMAND...}
shift
binds=()
cd_to=/
emulator=
while [ $# -gt 0 ]; do
  case $1 in
  --bind) binds+=("$(realpath "$2")"); shift 2 ;;
  --cd) cd_to=$2; shift 2 ;;
  --emulator) emulator=$(realpath "$2"); binds+=("$(dirname "$emulator")"); shift 2 ;;
  --) shift; break ;;
  *) echo "in-root.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "in-root.sh: no command" >&2; exit 2; }

# shellcheck disable=SC2016  # expanded by the inner shell
exec unshare --mount --fork --kill-child bash -c '
  set -eu
  root=$1 cd_to=$2 emulator=$3 count=$4
  shift 4
  mount --make-rprivate /
  mkdir -p "$root/proc"
  mount -t proc proc "$root/proc"
  for _ in $(seq "$count"); do
    mkdir -p "$root$1"
    mount --bind "$1" "$root$1"
    shift
  done
  if [ -n "$emulator" ]; then
    exec env PATH=/usr/bin:/bin unshare --root="$root" --wd="$cd_to" "$emulator" "$@"
  fi
  exec chroot "$root" /usr/bin/env PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin sh -c "cd \"\$0\" && exec \"\$@\"" "$cd_to" "$@"
' in-root "$root" "$cd_to" "$emulator" "${#binds[@]}" "${binds[@]}" "$@"
