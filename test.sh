#!/usr/bin/env bash
# Builds and runs every test. --asan uses the AddressSanitizer preset, --tsan the ThreadSanitizer one.
set -euo pipefail
cd "$(dirname "$0")"
preset=default
case "${1:-}" in
  --asan) preset=asan ;;
  --tsan) preset=tsan ;;
  "") ;;
  *) echo "usage: $0 [--asan|--tsan]" >&2; exit 2 ;;
esac
source scripts/setup.sh
gw_install_packages
gw_build "$preset"
ctest --preset "$preset"
