#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what the desktop sees there: the menu
# entry and the software-centre file validate, the file types are known by content and name,
# and the installed program finds its data beside itself.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
share="$prefix/share"
app_id=org.sylvoran.Sylvoran

for f in "bin/sylvoran" "bin/sylvoran-app" "share/sylvoran/GED55.GMR" \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  "share/mime/packages/sylvoran.xml" "share/man/man1/sylvoran.1" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" \
  "share/sylvoran/help/en/topic24.html" "share/sylvoran/help/de/images/pdf-dialog.png"; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}x${size} icon has another size"
done

desktop-file-validate "$share/applications/$app_id.desktop"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml"
man -l "$share/man/man1/sylvoran.1" 2>&1 >/dev/null | grep . && fail "the manual page has errors"

# The file types, as the file manager sees them after the install.
update-mime-database "$share/mime"
export XDG_DATA_HOME="$work/nohome" XDG_DATA_DIRS="$share:/usr/share" XDG_CURRENT_DESKTOP=GNOME
check_type() { # file expected [also accepted]
  local got
  got="$(xdg-mime query filetype "$1")"
  [ "$got" = "$2" ] || [ "$got" = "${3:-}" ] || fail "$(basename "$1") is seen as '$got', not $2"
}
printf '##Sylvoran2_Data##\r\n' >"$work/chart.syd"
cp "$work/chart.syd" "$work/renamed.bin" # by its content
printf '##Sylvoran_Data##\r\n' >"$work/old.syd"
printf '0 HEAD\r\n1 SOUR X\r\n0 TRLR\r\n' >"$work/family.ged"
printf '\0\1\0\0Standard Jet DB\0' >"$work/family.fdb"
printf 'PK\3\4' >"$work/family.gdz"
check_type "$work/chart.syd" application/x-sylvoran-chart
check_type "$work/renamed.bin" application/x-sylvoran-chart
check_type "$work/old.syd" application/x-sylvoran-chart
# Older shared-mime-info has its own name for GEDCOM files, and finds that one by content.
check_type "$work/family.ged" text/vnd.familysearch.gedcom application/x-gedcom
check_type "$work/family.fdb" application/x-sylvoran-family
check_type "$work/family.gdz" application/x-gedzip
# Opening each of them from the file manager starts the program.
for type in application/x-sylvoran-chart text/vnd.familysearch.gedcom application/x-gedzip \
  application/x-sylvoran-family; do
  grep -q "^MimeType=.*$type;" "$share/applications/$app_id.desktop" ||
    fail "the menu entry does not open $type"
done

# The installed program finds its grammar file in share/sylvoran, not in the checkout.
unset SYLVORAN_DATA_DIR
"$prefix/bin/sylvoran" --version | grep -q . || fail "sylvoran --version prints nothing"
run_import() {
  HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    "$prefix/bin/sylvoran" --import "$work/family.ged" 2>&1
}
out="$(run_import)" || fail "the installed program cannot import a GEDCOM file: $out"
# Without the installed grammar file the import fails, although the checkout has one.
rm "$share/sylvoran/GED55.GMR"
out="$(run_import)" && fail "the installed program reads its data from elsewhere: $out"
echo "install checks passed"
