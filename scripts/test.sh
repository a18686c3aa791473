#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --preset release
# The shipped tables and scene must be free of faults before anything runs on them.
build/release/app/talent-studio --check-data --data data
ctest --preset release -j "$(nproc)"
