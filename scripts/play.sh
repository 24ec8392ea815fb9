#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
#   scripts/play.sh                 the game in its window
#   scripts/play.sh --help          every option of the game
# Any argument is passed on to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
# Only what playing needs: the game and the local leaderboard service, not the tests and benchmarks.
cmake --build --preset default --target deepdig deepdig-leaderboard

GAME=build/default/src/app/deepdig
CONFIG=config/deepdig.toml

# The local leaderboard service for the online features: started on SQLite in the game's data folder unless
# one already answers, and stopped again when the game exits. The game reads the service's write key from the
# environment, never from a file in the repository.
DATA_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/deepdig"
mkdir -p "$DATA_DIR"
if bash scripts/start-leaderboard.sh "$DATA_DIR"; then
    trap 'bash scripts/stop-leaderboard.sh "$DATA_DIR"' EXIT
    if [ -s "$DATA_DIR/leaderboard.key" ] && [ -z "${DEEPDIG_LEADERBOARD_WRITE_KEY:-}" ]; then
        DEEPDIG_LEADERBOARD_WRITE_KEY="$(head -n 1 "$DATA_DIR/leaderboard.key")"
        export DEEPDIG_LEADERBOARD_WRITE_KEY
    fi
else
    echo "Playing without the local leaderboard service."
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$*" != "--help" ] && [[ " $* " != *" --headless "* ]]; then
    cat <<MSG
There is no display here, so the game's window cannot open.
Play it headless with a script instead, for example:

  printf 'tutorial done\nlaunch\ntap\nwait 60\nprint HUD/TextLevel\nstate LevelValue MoneyValue\nquit\n' \\
      | $GAME --config $CONFIG --headless --data-dir /tmp/deepdig --script -

(see $GAME --help for the script commands; add "screenshot shot.png" to a script for a picture).
MSG
    exit 0
fi

"$GAME" --config "$CONFIG" "$@"
