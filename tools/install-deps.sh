#!/usr/bin/env bash
# Installs the Debian packages TNM needs. The lists are in tools/deps, one
# package a line (# starts a comment):
#   tools/deps/runtime/*.txt  what building and running the program needs
#   tools/deps/*.txt          what the tests and the developer tools add
#                             (device lab, telnet server, spreadsheet and
#                             word processor, fuzzing, ...)
#
# usage: install-deps.sh [--runtime] [--list]
#   (no option)  everything: the program and all its tests
#   --runtime    only what building and running the program needs
#   --list       print the chosen packages instead of installing them
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runtime_only=0
list_only=0
for arg in "$@"; do
    case "$arg" in
        --runtime) runtime_only=1 ;;
        --list) list_only=1 ;;
        -h|--help) sed -n '2,/^set -e/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "install-deps.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
    esac
done

lists=("$here"/deps/runtime/*.txt)
[ "$runtime_only" = 1 ] || lists+=("$here"/deps/*.txt)
mapfile -t pkgs < <(sed -e 's/#.*//' -e 's/\s\+//g' -e '/^$/d' "${lists[@]}" | sort -u)

if [ "$list_only" = 1 ]; then
    printf '%s\n' "${pkgs[@]}"
    exit 0
fi

missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
