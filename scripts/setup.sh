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
  qt6-base-dev libqt6sql6-ibase zlib1g-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils
  firebird3.0-server
  poppler-utils fonts-liberation2 qt6-translations-l10n xvfb
  netbase # /etc/services, for a server named by its service (serwer/gds_db:)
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
  # The server package's set-up starts the system's Firebird service and gives SYSDBA a
  # random password (the question is not asked without a terminal). Where no init system
  # runs (a container), starting the service could fail the install or leave a server
  # behind, so it is not started there: the tests start a server of their own, and the
  # program works through the embedded engine unless its INI file names a server.
  local policy=/usr/sbin/policy-rc.d
  local own_policy=""
  if [ ! -d /run/systemd/system ] && [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
    $sudo chmod 755 "$policy"
    own_policy=1
  fi
  local status=0
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}" </dev/null || status=$?
  if [ -n "$own_policy" ]; then $sudo rm -f "$policy"; fi
  return $status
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
