#!/usr/bin/env bash
# Prints a chart through the program's print path to a PDF queue of a CUPS scheduler of our own.
#
#   cups_print_test.sh SYLVORAN_EXE CHART.syd
#
# A private cupsd (its own configuration, socket, spool and output folders, nothing of the
# machine's printing touched) gets a cups-pdf queue; `sylvoran --print -P` prints the chart to
# it, and the PDF the queue writes must hold the chart's pages and names. cupsd runs as root;
# when it cannot be started the test says why and fails.
set -uo pipefail

exe=$1
chart=$2

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${work:-}" ] && [ -f "$work/log/error_log" ]; then
    echo "--- cupsd error log ---" >&2
    tail -n 40 "$work/log/error_log" >&2
  fi
  exit 1
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    sudo="sudo -n"
  else
    fail "cupsd must run as root, and this user can neither run as root nor use sudo without a password"
  fi
fi
for tool in cupsd lpadmin lpstat pdfinfo pdftotext pdftocairo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (packages cups, poppler-utils)"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "the cups-pdf backend is missing (package printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
[ -f "$ppd" ] || fail "$ppd is missing (package printer-driver-cups-pdf)"

work=$(mktemp -d /tmp/sylvoran-cups.XXXXXX) || fail "no temporary folder"
chmod 755 "$work"
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    $sudo kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  [ -n "${SYLVORAN_KEEP_CUPS:-}" ] || $sudo rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{conf,spool,tmp,cache,state,log,out,pdfspool,ppd}
chmod 1777 "$work"/{tmp,out,pdfspool}
socket="$work/cups.sock"

cat >"$work/conf/cupsd.conf" <<CONF
Listen $socket
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
Printcap /dev/null
CONF
cat >"$work/conf/cups-pdf.conf" <<CONF
Out $work/out
Spool $work/pdfspool
AnonDirName $work/out
Log $work/log
LogType 3
Grp root
CONF
mkdir -p "$work/conf/ppd"

# The cups-pdf backend reads its settings from /etc/cups only: the scheduler runs in a mount
# namespace of its own in which our settings lie over that file.
command -v unshare >/dev/null || fail "unshare (util-linux) is needed to give cups-pdf private settings"
[ -f /etc/cups/cups-pdf.conf ] || fail "/etc/cups/cups-pdf.conf is missing (package printer-driver-cups-pdf)"
$sudo unshare --mount --propagation private sh -c \
  'mount --bind "$1" /etc/cups/cups-pdf.conf && exec /usr/sbin/cupsd -f -c "$2" -s "$3"' \
  sh "$work/conf/cups-pdf.conf" "$work/conf/cupsd.conf" "$work/conf/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER="$socket"
for _ in $(seq 1 50); do
  [ -S "$socket" ] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$cupsd_pid" 2>/dev/null || fail "cupsd stopped at once (a private mount namespace needs CAP_SYS_ADMIN)"
  sleep 0.2
done
lpstat -r >/dev/null 2>&1 || fail "cupsd does not answer on $socket"

# pdftocairo turns the job into PostScript with its text intact, so pdftotext can read the
# names back from what the queue writes.
$sudo env CUPS_SERVER="$socket" lpadmin -p sylvoran-pdf -E -v cups-pdf:/ -P "$ppd" \
  -o pdftops-renderer-default=pdftocairo \
  || fail "lpadmin could not add the cups-pdf queue"
$sudo env CUPS_SERVER="$socket" lpadmin -d sylvoran-pdf >/dev/null 2>&1

QT_QPA_PLATFORM=offscreen "$exe" --print -P sylvoran-pdf "$chart" \
  || fail "sylvoran --print exited with $?"

pdf=""
for _ in $(seq 1 150); do
  pdf=$(find "$work/out" -name '*.pdf' -size +0 2>/dev/null | head -n 1)
  if [ -n "$pdf" ] && ! lpstat -o sylvoran-pdf 2>/dev/null | grep -q .; then
    break
  fi
  sleep 0.2
done
[ -n "$pdf" ] || fail "the queue wrote no PDF (see the log of cups-pdf in $work/log)"

pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
text=$(pdftotext -layout "$pdf" -)
echo "queue wrote $(basename "$pdf"): $pages pages"
[ "$pages" = "2" ] || fail "expected 2 pages, the queue's PDF has $pages"
grep -q "Victoria Hanover" <<<"$text" || fail "the first name is not on the printed pages"
grep -q "Albert Saxe-Coburg" <<<"$text" || fail "the second name is not on the printed pages"
grep -q "Page 2" <<<"$text" || fail "the page numbers are not on the printed pages"
echo "PASS"
