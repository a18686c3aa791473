#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --preset game
game=build/game/app/talent-studio
if [ $# -gt 0 ]; then
  exec "$game" "$@"
fi
# With a display the game opens its window; without one it plays the headless demo: a minute of play,
# then the state of the studio.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game"
fi
dump=$(mktemp)
"$game" --headless --frames 3600 --dump-state "$dump"
cat "$dump"
rm -f "$dump"
