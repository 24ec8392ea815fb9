#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
#   scripts/play.sh                 the game in its window
#   scripts/play.sh --help          every option of the game
# Any argument is passed on to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default

GAME=build/default/src/app/deepdig
CONFIG=config/deepdig.toml

# The leaderboard service for the online features starts here.

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$*" != "--help" ] && [[ " $* " != *" --headless "* ]]; then
    cat <<MSG
There is no display here, so the game's window cannot open.
Play it headless with a script instead, for example:

  printf 'launch\ntap\nwait 60\nprint HUD/TextLevel\nstate LevelValue MoneyValue\nquit\n' \\
      | $GAME --config $CONFIG --headless --data-dir /tmp/deepdig --script -

(see $GAME --help for the script commands; add "screenshot shot.png" to a script for a picture).
MSG
    exit 0
fi

exec "$GAME" --config "$CONFIG" "$@"
