#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Orvalith 4 need.
# With --if-missing it does nothing when every one of them is already installed.
set -euo pipefail
PACKAGES=(
  cmake g++ make pkg-config ccache
  qt6-base-dev libqt6sql6-ibase libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev libgl-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev
  libzint-dev libcurl4-openssl-dev libarchive-dev zlib1g-dev liblzma-dev libbz2-dev
  python3-pyftpdlib fonts-dejavu-core tzdata iproute2
  qt6-translations-l10n
)
if [ "${1:-}" = "--if-missing" ]; then
  installed="$(dpkg-query -W -f='${Status}\n' "${PACKAGES[@]}" 2>/dev/null | grep -c "install ok installed" || true)"
  [ "$installed" -eq "${#PACKAGES[@]}" ] && exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${PACKAGES[@]}"
