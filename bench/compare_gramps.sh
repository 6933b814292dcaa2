#!/usr/bin/env bash
# Side-by-side timing of the GEDCOM import, the descendant tree and its PDF on royal92.ged against the
# Gramps command line (Debian package "gramps", not installed by the build). The two programs
# run in turn, RUNS times each, so that a busy machine slows both alike; the medians and their
# ratio are printed. Run ./run --version first so that the release build exists.
#   bench/compare_gramps.sh [path/to/royal92.ged] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ged="${1:-$root/../shared/testdata/gedcom/royal92.ged}"
runs="${2:-5}"
exe="$root/build/release/src/app/sylvoran"
command -v gramps >/dev/null || { echo "gramps is not installed"; exit 0; }
[ -x "$exe" ] || { echo "no release build: run ./run --version first"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Prints "CPU WALL" in seconds for one run of the command, in a fresh home folder.
timed() {
  rm -rf "$work/home" && mkdir -p "$work/home"
  HOME="$work/home" /usr/bin/time -f "%U %S %e" "$@" 2>&1 >/dev/null | tail -1 |
    awk '{printf "%.3f %.3f\n", $1 + $2, $3}'
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

compare() {
  local title="$1" ours="$2" theirs="$3"
  : >"$work/ours" && : >"$work/theirs"
  for _ in $(seq "$runs"); do
    eval "timed $ours" >>"$work/ours"
    eval "timed $theirs" >>"$work/theirs"
  done
  local oc ow tc tw
  oc=$(cut -d' ' -f1 "$work/ours" | median)
  ow=$(cut -d' ' -f2 "$work/ours" | median)
  tc=$(cut -d' ' -f1 "$work/theirs" | median)
  tw=$(cut -d' ' -f2 "$work/theirs" | median)
  echo "$title (median of $runs runs each)"
  echo "  sylvoran: ${oc} s CPU, ${ow} s wall"
  echo "  gramps:   ${tc} s CPU, ${tw} s wall"
  awk -v oc="$oc" -v ow="$ow" -v tc="$tc" -v tw="$tw" \
    'BEGIN {printf "  sylvoran is %.1f times faster in CPU time, %.1f times in wall time\n", tc / oc, tw / ow}'
}

compare "GEDCOM import of $(basename "$ged")" \
  "\"$exe\" --import \"$ged\"" \
  "gramps -y -C royal -i \"$ged\""
compare "Descendant tree of the first person, from the file" \
  "\"$exe\" --export \"$work/tree.syd\" -d -p 1 \"$ged\"" \
  "gramps -y -i \"$ged\" -a report -p \"name=descend_report,pid=I0001,off=txt,of=$work/tree.txt\""
compare "Descendant chart of the first person to a PDF file, from the file" \
  "\"$exe\" --export \"$work/tree.pdf\" -d -p 1 \"$ged\"" \
  "gramps -y -C t -i \"$ged\" -a report -p \"name=descend_chart,pid=I0001,off=pdf,of=$work/chart.pdf\""
compare "Ancestral tree of the first person, 15 generations" \
  "\"$exe\" --export \"$work/ancestors.syd\" -a -p 1 \"$ged\"" \
  "gramps -y -i \"$ged\" -a report -p \"name=ancestor_chart,pid=I0001,maxgen=15,off=svg,of=$work/ancestors.svg\""
compare "Wheel chart of the first person, 10 generations" \
  "\"$exe\" --export \"$work/wheel.syd\" -w -p 1 \"$ged\"" \
  "gramps -y -i \"$ged\" -a report -p \"name=fan_chart,pid=I0001,maxgen=10,off=svg,of=$work/wheel.svg\""
