#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by ./run and ./test; extra package names may be passed as arguments.
set -euo pipefail

sylvoran_packages=(
  qt6-base-dev qt6-svg-dev libsqlite3-dev mdbtools mdbtools-dev libfreeimage-dev
  libqpdf-dev libjpeg-dev libsane-dev libsane1 fonts-liberation2 libgtest-dev libgmock-dev
  libbenchmark-dev cmake ninja-build g++ pkg-config libzip-dev
  poppler-utils cups printer-driver-cups-pdf librsvg2-bin libxml2-utils zlib1g-dev
  qt6-translations-l10n
  desktop-file-utils appstream shared-mime-info xdg-utils libglib2.0-bin file man-db
)

sylvoran_install_missing() {
  local missing=()
  local p
  for p in "${sylvoran_packages[@]}" "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
