#!/usr/bin/env bash
# The whole headless jobs on generated family trees, each a process of its own measured with
# /usr/bin/time -v: the descendant chart of the first person of a GEDCOM file of N people
# written as a chart file, as a PDF of every page that holds something and as an SVG picture,
# and the chart file written as SVG and EMF. Prints CPU time, wall time, peak memory and the
# output's size side by side.
#
#   bench/whole_jobs.sh [BUILD_DIR] [PEOPLE ...]     (default: build/release 100000 300000)
#
# Use a release build (-DCMAKE_BUILD_TYPE=Release). Each job can take minutes; run one script at
# a time on a shared machine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
shift || true
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
  sizes=(100000 300000)
fi
exe="$build/src/app/sylvoran"
if [ ! -x "$exe" ]; then
  echo "No program at $exe: build the release first (target sylvoran)." >&2
  exit 2
fi
if [ ! -x /usr/bin/time ]; then
  echo "/usr/bin/time is missing (Debian package: time)." >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

printf '%-8s %-22s %9s %9s %10s %10s %s\n' people job "CPU s" "wall s" "peak MB" "out MB" exit
run() { # people label output command...
  local people="$1" label="$2" out="$3"
  shift 3
  local status=0
  /usr/bin/time -v -o "$work/time" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  awk -v people="$people" -v label="$label" -v status="$status" \
      -v size="$( [ -n "$out" ] && [ -f "$out" ] && stat -c %s "$out" || echo 0)" '
    /User time/ { user = $NF }
    /System time/ { sys = $NF }
    /Elapsed \(wall clock\)/ { n = split($NF, t, ":"); wall = 0
                               for (i = 1; i <= n; i++) wall = wall * 60 + t[i] }
    /Maximum resident set size/ { rss = $NF }
    END { printf "%-8s %-22s %9.1f %9.1f %10.0f %10.1f %s\n", people, label, user + sys, wall,
                 rss / 1024, size / 1048576, status }' "$work/time"
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    sed 's/^/    /' "$work/stderr" | tail -5
  fi
}

for n in "${sizes[@]}"; do
  ged="$work/people$n.ged"
  python3 "$here/make_gedcom.py" "$n" >"$ged"
  run "$n" "import only" "" "$exe" --import "$ged"
  run "$n" "GEDCOM -> chart file" "$work/tree.syd" "$exe" --export "$work/tree.syd" -d "$ged"
  run "$n" "GEDCOM -> PDF" "$work/tree.pdf" "$exe" --export "$work/tree.pdf" -d "$ged"
  run "$n" "GEDCOM -> SVG" "$work/tree.svg" "$exe" --export "$work/tree.svg" -d "$ged"
  run "$n" "chart file -> SVG" "$work/tree2.svg" "$exe" --export "$work/tree2.svg" "$work/tree.syd"
  run "$n" "chart file -> EMF" "$work/tree.emf" "$exe" --export "$work/tree.emf" "$work/tree.syd"
  run "$n" "chart file -> PDF" "$work/tree2.pdf" "$exe" --export "$work/tree2.pdf" "$work/tree.syd"
  rm -f "$work"/tree*
done
