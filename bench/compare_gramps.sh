#!/usr/bin/env bash
# Side-by-side timing of the GEDCOM import and the descendant tree on royal92.ged against the
# Gramps command line (Debian package "gramps", not installed by the build). Run ./run --version
# first so that the release build exists.
#   bench/compare_gramps.sh [path/to/royal92.ged]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ged="${1:-$root/../shared/testdata/gedcom/royal92.ged}"
exe="$root/build/release/src/app/sylvoran"
command -v gramps >/dev/null || { echo "gramps is not installed"; exit 0; }
[ -x "$exe" ] || { echo "no release build: run ./run --version first"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

cpu() { /usr/bin/time -f "%U %S %e" "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.2f s CPU, %.2f s wall\n", $1 + $2, $3}'; }

echo "GEDCOM import of $(basename "$ged")"
echo "  sylvoran: $(cpu "$exe" --import "$ged")"
echo "  gramps:   $(cpu gramps -y -C royal -i "$ged")"
echo "Descendant tree of the first person, from the file"
echo "  sylvoran: $(cpu "$exe" --export "$work/tree.syd" -d -p 1 "$ged")"
echo "  gramps:   $(cpu gramps -y -i "$ged" -a report -p "name=descend_report,pid=I0001,off=txt,of=$work/tree.txt")"
