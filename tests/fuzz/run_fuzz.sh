#!/bin/bash
# Builds a fuzz target with clang and runs it for a bounded time.
#   tests/fuzz/run_fuzz.sh [seconds] [chart|gedcom]      (default 300, chart)
# New inputs go to build/fuzz/corpus-<target>; an input that finds a fault is copied to the
# target's findings folder, whose files the ordinary tests replay on every run.
set -euo pipefail
seconds="${1:-300}"
target="${2:-chart}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
case "$target" in
  chart)
    exe=chart_reader_fuzz
    seeds="$root/tests/fuzz/seeds"
    findings="$root/tests/fuzz/findings"
    ;;
  gedcom)
    exe=gedcom_fuzz
    seeds="$root/tests/gedcom/fuzz/seeds"
    findings="$root/tests/gedcom/fuzz/findings"
    export SYLVORAN_DATA_DIR="$root/data"
    ;;
  *)
    echo "run_fuzz.sh: unknown target \"$target\" (chart or gedcom)" >&2
    exit 2
    ;;
esac
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSYLVORAN_FUZZ=ON -DSYLVORAN_SANITIZE=ON -DSYLVORAN_TESTS=ON >/dev/null
cmake --build "$build" --target "$exe" -- -j2
corpus="$build/corpus-$target"
artifacts="$build/artifacts-$target"
mkdir -p "$corpus" "$artifacts"
cp -n "$seeds"/* "$corpus/" 2>/dev/null || true
status=0
LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0" \
  "$build/tests/fuzz/$exe" "$corpus" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$artifacts/" || status=$?
if compgen -G "$artifacts/*" >/dev/null; then
  cp "$artifacts"/* "$findings/"
  echo "Findings copied to $findings/" >&2
fi
exit "$status"
