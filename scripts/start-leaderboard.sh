#!/usr/bin/env bash
# Starts the local leaderboard service for a game on this machine, unless something already answers.
#   scripts/start-leaderboard.sh DATA_DIR
#
# DATA_DIR/leaderboard.db   the SQLite board (created by the service when missing)
# DATA_DIR/leaderboard.key  the write key: one random lowercase word, made on first use, mode 600. The game reads
#                           the same file (its setting names the file, never the word), so both always agree.
# DATA_DIR/leaderboard.log  the service's log and its output
# DATA_DIR/leaderboard.pid  written only when this script started the service; stop-leaderboard.sh reads it
#
# Environment: DEEPDIG_LEADERBOARD_BIN (the executable; by default the newest build in build/*/server/, then
# PATH) and DEEPDIG_LEADERBOARD_PORT (8765).
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 DATA_DIR" >&2
    exit 2
fi

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
HOST=127.0.0.1
PORT="${DEEPDIG_LEADERBOARD_PORT:-8765}"
case "$PORT" in
    '' | *[!0-9]*) echo "leaderboard: DEEPDIG_LEADERBOARD_PORT must be a port number, not '$PORT'" >&2; exit 2 ;;
esac

mkdir -p -- "$1"
DATA_DIR="$(cd -- "$1" && pwd)"
DB="$DATA_DIR/leaderboard.db"
KEY_FILE="$DATA_DIR/leaderboard.key"
LOG="$DATA_DIR/leaderboard.log"
PID_FILE="$DATA_DIR/leaderboard.pid"
HEALTH="http://$HOST:$PORT/health"

answers() {
    curl -fsS --max-time 2 "$HEALTH" >/dev/null 2>&1
}

if answers; then
    echo "leaderboard: a service already answers on $HOST:$PORT; using it"
    exit 0
fi

find_binary() {
    if [ -n "${DEEPDIG_LEADERBOARD_BIN:-}" ]; then
        echo "$DEEPDIG_LEADERBOARD_BIN"
        return
    fi
    local newest="" candidate
    for candidate in "$ROOT"/build/*/server/deepdig-leaderboard; do
        if [ -x "$candidate" ] && { [ -z "$newest" ] || [ "$candidate" -nt "$newest" ]; }; then
            newest="$candidate"
        fi
    done
    if [ -n "$newest" ]; then
        echo "$newest"
        return
    fi
    command -v deepdig-leaderboard || true
}

BIN="$(find_binary)"
if [ -z "$BIN" ] || [ ! -x "$BIN" ]; then
    echo "leaderboard: no deepdig-leaderboard executable found; build it first" >&2
    echo "  (cmake --preset default && cmake --build --preset default), or set DEEPDIG_LEADERBOARD_BIN" >&2
    exit 1
fi

# The key is made once and kept: the game and every later start read this same file.
if [ ! -e "$KEY_FILE" ]; then
    key="$(head -c 4096 /dev/urandom | LC_ALL=C tr -dc 'abcdefghijklmnopqrstuvwxyz')"
    key="${key:0:16}"
    if [ "${#key}" -ne 16 ]; then
        echo "leaderboard: could not make a write key" >&2
        exit 1
    fi
    tmp="$KEY_FILE.tmp.$$"
    (umask 077 && printf '%s\n' "$key" >"$tmp")
    mv -f -- "$tmp" "$KEY_FILE"
    echo "leaderboard: made a new write key in $KEY_FILE"
fi
# Only its owner may read the key, whoever made the file.
chmod 600 -- "$KEY_FILE"
if ! head -n 1 -- "$KEY_FILE" | grep -q '[^[:space:]]'; then
    echo "leaderboard: $KEY_FILE holds no key on its first line; remove it to have a new one made" >&2
    exit 1
fi

# The service appends its own log lines and its start-up output to the same file.
# shellcheck disable=SC2094
nohup "$BIN" --db "$DB" --write-key-file "$KEY_FILE" --listen "$HOST" --port "$PORT" --log-file "$LOG" \
    </dev/null >>"$LOG" 2>&1 &
pid=$!

# The service opens its storage before it listens; give it a few seconds.
for _ in $(seq 1 100); do
    if answers; then
        echo "$pid" >"$PID_FILE"
        echo "leaderboard: started on $HOST:$PORT (pid $pid, log $LOG)"
        exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" 2>/dev/null && code=0 || code=$?
        echo "leaderboard: the service stopped at start (exit $code); the end of $LOG:" >&2
        tail -n 5 -- "$LOG" >&2 || true
        exit 1
    fi
    sleep 0.1
done

echo "leaderboard: the service did not answer on $HOST:$PORT within 10 seconds; stopping it (see $LOG)" >&2
kill -TERM "$pid" 2>/dev/null || true
exit 1
