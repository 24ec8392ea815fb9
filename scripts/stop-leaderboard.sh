#!/usr/bin/env bash
# Stops the local leaderboard service, but only one that start-leaderboard.sh started for this DATA_DIR: a
# service that was already running then is left alone.
#   scripts/stop-leaderboard.sh DATA_DIR
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 DATA_DIR" >&2
    exit 2
fi
if [ ! -d "$1" ]; then
    echo "leaderboard: no data folder $1; nothing to stop"
    exit 0
fi
DATA_DIR="$(cd -- "$1" && pwd)"
PID_FILE="$DATA_DIR/leaderboard.pid"

if [ ! -f "$PID_FILE" ]; then
    echo "leaderboard: not started by start-leaderboard.sh for $DATA_DIR; leaving it alone"
    exit 0
fi

pid="$(head -n 1 -- "$PID_FILE" | tr -d '[:space:]')"
case "$pid" in
    '' | *[!0-9]*)
        echo "leaderboard: $PID_FILE holds no process id; removing it" >&2
        rm -f -- "$PID_FILE"
        exit 0
        ;;
esac

# A pid from an earlier boot may belong to another program by now: stop it only if it is our service on this
# folder's board.
owned() {
    [ -r "/proc/$pid/cmdline" ] || return 1
    local cmdline
    cmdline="$(tr '\0' '\n' <"/proc/$pid/cmdline")"
    grep -qx -- "$DATA_DIR/leaderboard.db" <<<"$cmdline" && grep -q 'deepdig-leaderboard$' <<<"$cmdline"
}

if ! kill -0 "$pid" 2>/dev/null || ! owned; then
    echo "leaderboard: the service started for $DATA_DIR is no longer running"
    rm -f -- "$PID_FILE"
    exit 0
fi

# SIGTERM lets it finish the requests in flight and close the board cleanly.
kill -TERM "$pid"
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        rm -f -- "$PID_FILE"
        echo "leaderboard: stopped (pid $pid)"
        exit 0
    fi
    sleep 0.1
done

# The board survives a hard stop: SQLite in WAL mode never leaves it half-written.
echo "leaderboard: pid $pid did not stop within 10 seconds; killing it" >&2
kill -KILL "$pid" 2>/dev/null || true
rm -f -- "$PID_FILE"
