#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building and testing, then configures
# and builds the given preset. Sourced by run.sh and test.sh; safe to run again.
set -euo pipefail

GW_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
             nlohmann-json3-dev libbullet-dev librecast-dev libcairo2-dev libfreetype-dev
             fonts-dejavu-core pkg-config python3)

gw_install_packages() {
  local missing=()
  for p in "${GW_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y "${missing[@]}"
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

gw_build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}
