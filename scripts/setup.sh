#!/usr/bin/env bash
# Installs the Debian packages the game needs (only what is missing), then configures and builds.
# Usage: scripts/setup.sh [--no-build] [--preset NAME]
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake pkg-config g++ ccache python3
  libsdl2-dev libepoxy-dev libstb-dev librecast-dev nlohmann-json3-dev libsqlite3-dev
  libglm-dev libtweeny-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  xvfb xauth xdotool libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0
)

build=1
preset=release
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --preset) preset="$2"; shift ;;
    *) echo "setup.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

# The fuzz targets need clang with libFuzzer; only that build asks for it.
if [ "$preset" = fuzz ]; then PACKAGES+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || true
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$build" -eq 1 ]; then
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
fi
