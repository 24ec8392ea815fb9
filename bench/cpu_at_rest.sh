#!/usr/bin/env bash
# The window build at rest in the main screen, under Xvfb: the share of one core it uses and its resident memory.
#   bench/cpu_at_rest.sh [GAME] [SECONDS] [CONFIG] [SAMPLE_SECONDS]
# GAME defaults to the release build, SECONDS (measured after a 10 s warm-up) to 30. It starts its own Xvfb on a
# free display and a fresh data folder, and stops both again; it stops by itself after SECONDS.
# With SAMPLE_SECONDS, it also prints the resident memory every SAMPLE_SECONDS (for an hour-long run), and at the
# end where the memory lies: the heap, the graphics buffers shared with the X server, the libraries and fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
GAME="${1:-build/release/src/app/deepdig}"
SECONDS_MEASURED="${2:-30}"
CONFIG="${3:-config/deepdig.toml}"
SAMPLE="${4:-0}"
command -v Xvfb >/dev/null || { echo "Xvfb is needed (apt-get install xvfb)"; exit 2; }

DISPLAY_NUMBER=90
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || [ -e "/tmp/.X$DISPLAY_NUMBER-lock" ]; do
    DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
DATA="$(mktemp -d)"
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
    kill "$XVFB" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$DATA"
}
trap cleanup EXIT
sleep 1

# The offline game keeps the measurement to the game itself; no service is started.
DISPLAY=":$DISPLAY_NUMBER" SDL_AUDIODRIVER=dummy "$GAME" --config "$CONFIG" --data-dir "$DATA" >/dev/null 2>&1 &
GAME_PID=$!
sleep 10

ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$GAME_PID/status"; }
HZ=$(getconf CLK_TCK)
START=$(ticks)
if [ "$SAMPLE" -gt 0 ]; then
    ELAPSED=0
    while [ "$ELAPSED" -lt "$SECONDS_MEASURED" ]; do
        STEP=$((SAMPLE < SECONDS_MEASURED - ELAPSED ? SAMPLE : SECONDS_MEASURED - ELAPSED))
        sleep "$STEP"
        ELAPSED=$((ELAPSED + STEP))
        echo "t=${ELAPSED}s rss_kb=$(rss)"
    done
else
    sleep "$SECONDS_MEASURED"
fi
END=$(ticks)
echo "cpu_share_of_one_core=$(awk -v a="$START" -v b="$END" -v hz="$HZ" -v s="$SECONDS_MEASURED" \
    'BEGIN { printf "%.1f%%", (b - a) / hz / s * 100 }')"
echo "rss_kb=$(rss)"
if [ "$SAMPLE" -gt 0 ]; then
    # Resident kilobytes by mapping, largest first: [heap] and anonymous maps are the game's own allocations (and
    # the renderer's surfaces), SYSV/shm the window's framebuffer, *.so the libraries, *.ttc/*.ttf the fonts.
    echo "resident_by_mapping_kb:"
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"; sub(/.*\//, "", name) }
         /^Rss:/ { kb[name] += $2 }
         END { for (n in kb) if (kb[n] >= 512) printf "  %8d %s\n", kb[n], n }' "/proc/$GAME_PID/smaps" | sort -rn
fi
