#!/bin/bash
# Builds the fuzz targets with clang and runs each for a bounded time, one after the other.
#   tests/fuzz/run_fuzz.sh [seconds] [target...]     (default 300 s each; all targets)
# Targets: chart (chart file and clipboard block), gedcom, gedcom7 (records after a GEDCOM 7
# header), gedzip (GEDZIP archives), settings (settings file and import profiles), family (family files), language (language files), picture (pictures through the
# image library). New inputs go to build/fuzz/corpus/<target>; an input that finds a fault is
# copied to the target's findings folder, which the ordinary tests replay.
set -euo pipefail
seconds="${1:-300}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(chart gedcom gedcom7 gedzip settings family language picture)
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSYLVORAN_FUZZ=ON -DSYLVORAN_SANITIZE=ON -DSYLVORAN_TESTS=ON >/dev/null

status=0
for target in "${targets[@]}"; do
  options=()
  case "$target" in
  chart)
    exe=chart_reader_fuzz findings="$root/tests/fuzz/findings" max_len=65536
    # Laying out text in fonts that lack its characters (a fallback font looked up for each)
    # takes about a second for some inputs under the sanitizers, and several on a busy machine.
    options=(-timeout=30) ;;
  gedcom)
    exe=gedcom_fuzz findings="$root/tests/gedcom/fuzz/findings" max_len=65536 ;;
  gedcom7)
    exe=gedcom7_fuzz findings="$root/tests/gedcom/fuzz/findings-ged7" max_len=65536 ;;
  gedzip)
    exe=gedzip_fuzz findings="$root/tests/gedcom/fuzz/findings-gedzip" max_len=65536 ;;
  settings)
    exe=settings_fuzz findings="$root/tests/fuzz/findings/settings" max_len=65536
    # libFuzzer's leak scan after inputs of this target made it run at two inputs a second; the
    # replay test checks for leaks under ./test.
    options=(-detect_leaks=0) ;;
  family)
    exe=jet_family_fuzz findings="$root/tests/fuzz/findings/family" max_len=262144 ;;
  language)
    exe=language_fuzz findings="$root/tests/fuzz/findings/language" max_len=65536 ;;
  picture)
    exe=picture_fuzz findings="$root/tests/fuzz/findings/picture" max_len=16384 ;;
  *)
    echo "unknown fuzz target: $target" >&2
    exit 2 ;;
  esac
  cmake --build "$build" --target "$exe" jetwriter_cli -- -j2
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  case "$target" in
  chart) cp -n "$root"/tests/fuzz/seeds/*.syd "$corpus/" ;;
  gedcom)
    cp -n "$root"/tests/gedcom/fuzz/seeds/* "$corpus/" 2>/dev/null || true
    printf '0 HEAD\r\n1 CHAR ANSEL\r\n0 @I1@ INDI\r\n1 NAME Jan /Smit/\r\n1 BIRT\r\n2 DATE ABT 1850\r\n1 FAMS @F1@\r\n0 @F1@ FAM\r\n1 HUSB @I1@\r\n0 TRLR\r\n' >"$corpus/seed.ged" ;;
  gedcom7) cp -n "$root"/tests/gedcom/fuzz/seeds7/* "$corpus/" ;;
  gedzip) cp -n "$root"/tests/gedcom/fuzz/seeds-gedzip/* "$corpus/" ;;
  settings) printf '[Options]\r\nDateStyle=1\r\n[Font]\r\nName=Arial\r\nSize=10\r\n' >"$corpus/seed.ini" ;;
  language) cp -n "$root"/tests/fuzz/seeds/language/* "$root"/data/*_L.lng "$corpus/" ;;
  picture) cp -n "$root"/tests/fuzz/seeds/pictures/* "$corpus/" ;;
  family)
    [ -f "$corpus/seed3.fdb" ] || "$build/tools/jetwriter/jetwriter" --people 3 "$corpus/seed3.fdb"
    [ -f "$corpus/seed0.fdb" ] || "$build/tools/jetwriter/jetwriter" --people 0 "$corpus/seed0.fdb" ;;
  esac
  echo "== $target: $seconds s" >&2
  # No allocation stacks: the fast unwinder reads on through Qt's frames (built without frame
  # pointers) and stores a new "stack" of stray words for nearly every allocation; the depot of
  # them grew past a gigabyte and slowed every allocation down. Replay a finding under the
  # ordinary tests for the whole stacks.
  ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}" \
  SYLVORAN_DATA_DIR="${SYLVORAN_DATA_DIR:-$root/data}" LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0" \
    "$build/tests/fuzz/$exe" "$corpus" -timeout=10 "${options[@]}" \
    -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" || status=$?
  if compgen -G "$artifacts/*" >/dev/null; then
    cp "$artifacts"/* "$findings/"
    echo "Findings of $target copied to $findings" >&2
  fi
done
exit "$status"
