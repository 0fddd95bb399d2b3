#!/usr/bin/env bash
# Installs the Debian packages the program needs (when missing) and builds it.
# Sourced by ./run and ./run-tests.
set -euo pipefail

ZODA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZODA_BUILD="${ZODA_BUILD:-$ZODA_ROOT/build}"
ZODA_BIN="$ZODA_BUILD/bin"

# The embedded engine keeps its lock files in /tmp/firebird; when another user owns that
# folder, use one of our own.
if [ -z "${FIREBIRD_LOCK:-}" ] && [ -e /tmp/firebird ] && [ ! -w /tmp/firebird ]; then
  export FIREBIRD_LOCK="/tmp/firebird-$(id -un)"
fi

zoda_packages=(
  cmake g++ make
  qt6-base-dev libqt6sql6-ibase
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils
  poppler-utils fonts-liberation2 qt6-translations-l10n xvfb
)

zoda_install_packages() {
  local missing=()
  for pkg in "${zoda_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Instalowanie pakietów: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

zoda_build() {
  local build_type="${1:-RelWithDebInfo}"
  cmake -S "$ZODA_ROOT" -B "$ZODA_BUILD" -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
  cmake --build "$ZODA_BUILD" --parallel "$(nproc)"
}

# The database lives beside the executable; a missing one is created with every
# table and set-up row.
zoda_create_database() {
  if [ ! -f "$ZODA_BIN/ZODA.GDB" ]; then
    "$ZODA_BIN/zoda-createdb" "$ZODA_BIN/ZODA.GDB"
  fi
}
