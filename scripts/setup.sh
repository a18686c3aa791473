#!/usr/bin/env bash
# Installs the Debian packages a build needs (only what is missing), then configures and builds.
# Usage: scripts/setup.sh [--tests] [--no-build] [--preset NAME]
#   the game's packages always; --tests adds what the tests and benchmarks need (GoogleTest, Benchmark,
#   Xvfb, xdotool, Python); the fuzz preset adds clang.
# apt's own output goes to build/setup-apt.log; the screen gets one line a step.
set -euo pipefail
cd "$(dirname "$0")/.."

# To build the game and play it, in a window or headless.
GAME_PACKAGES=(
  cmake pkg-config g++ ccache
  libsdl2-dev libepoxy-dev libstb-dev librecast-dev nlohmann-json3-dev libsimdjson-dev libsqlite3-dev libglm-dev libtweeny-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0
)
# To build and run the tests and benchmarks: the data builders, the window driven under Xvfb.
TEST_PACKAGES=(
  python3 libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
)

build=1
preset=release
tests=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --tests) tests=1 ;;
    --preset) preset="$2"; shift ;;
    *) echo "setup.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

packages=("${GAME_PACKAGES[@]}")
[ "$tests" -eq 1 ] && packages+=("${TEST_PACKAGES[@]}")
# The fuzz targets need clang with libFuzzer; only that build asks for it.
[ "$preset" = fuzz ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  mkdir -p build
  log=build/setup-apt.log
  : >"$log"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # One line on screen for each step; the whole of apt's output is in the log, and its end on a failure.
  step() {
    local what="$1"
    shift
    printf '%s ... ' "$what"
    if "$@" >>"$log" 2>&1; then
      echo done
    else
      echo "FAILED (the end of $log follows)"
      tail -n 20 "$log"
      return 1
    fi
  }
  echo "Installing ${#missing[@]} packages: ${missing[*]} (apt's output in $log)"
  step "Reading the package lists" "${sudo_cmd[@]}" apt-get update || true
  step "Installing" "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "$build" -eq 1 ]; then
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
fi
