#!/usr/bin/env bash
# Builds the game and runs it headless. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
gw_install_packages
gw_build default
exec build/default/gridwalk -console "$@"
