#!/bin/bash
# Builds the chart reader fuzz target with clang and runs it for a bounded time.
#   tests/fuzz/run_fuzz.sh [seconds]      (default 300)
# New inputs go to build/fuzz/corpus; an input that finds a fault is copied to
# tests/fuzz/findings/, whose files the document tests read on every run.
set -euo pipefail
seconds="${1:-300}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSYLVORAN_FUZZ=ON -DSYLVORAN_SANITIZE=ON -DSYLVORAN_TESTS=ON >/dev/null
cmake --build "$build" --target chart_reader_fuzz -- -j2
mkdir -p "$build/corpus" "$build/artifacts"
cp -n "$root"/tests/fuzz/seeds/* "$build/corpus/" 2>/dev/null || true
status=0
LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0" \
  "$build/tests/fuzz/chart_reader_fuzz" "$build/corpus" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$build/artifacts/" || status=$?
if compgen -G "$build/artifacts/*" >/dev/null; then
  cp "$build"/artifacts/* "$root/tests/fuzz/findings/"
  echo "Findings copied to tests/fuzz/findings/" >&2
fi
exit "$status"
