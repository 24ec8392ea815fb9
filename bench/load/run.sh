#!/usr/bin/env bash
# Load test of deepdig-leaderboard on 127.0.0.1 (not run by CI).
#
# Seeds PLAYERS synthetic players into SQLite and into a private redis-server, then runs wrk with 64
# connections against the top list, the own place and the score write, and against nginx serving a static body
# of the top list's size as the ceiling of this machine's loopback HTTP.
#
#   bench/load/run.sh [path/to/deepdig-leaderboard]
#   PLAYERS=1000000 DURATION=10s CONNECTIONS=64 THREADS=8 bench/load/run.sh build/server/deepdig-leaderboard
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SERVER="${1:-${HERE}/../../build/server/deepdig-leaderboard}"
PLAYERS="${PLAYERS:-1000000}"
DURATION="${DURATION:-10s}"
CONNECTIONS="${CONNECTIONS:-64}"
THREADS="${THREADS:-8}"
KEY="loadtestkey"

for tool in wrk redis-server nginx; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$SERVER" ] || { echo "no server binary at $SERVER" >&2; exit 1; }

WORK="$(mktemp -d "${TMPDIR:-/tmp}/deepdig-load-XXXXXX")"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
    local port
    for _ in $(seq 100); do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
    done
    echo "no free port found" >&2; exit 1
}

wait_for_port() {
    for _ in $(seq 200); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.05
    done
    echo "nothing listens on $1" >&2; exit 1
}

# Starts the server on a free port in the background; sets SERVER_PORT.
start_server() {
    SERVER_PORT="$(free_port)"
    DEEPDIG_WRITE_KEY="$KEY" "$SERVER" --port "$SERVER_PORT" --log-file "$WORK/requests-$1.log" "${@:2}" \
        >"$WORK/server-$1.out" 2>&1 &
    PIDS+=($!)
    wait_for_port "$SERVER_PORT"
}

RESULTS="$WORK/results.txt"
: >"$RESULTS"

# run_wrk LABEL URL [SCRIPT [script arguments...]]
run_wrk() {
    local label="$1" url="$2"
    shift 2
    local out="$WORK/wrk.out"
    if [ $# -gt 0 ]; then
        local script="$1"
        shift
        wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$script" "$url" -- "$@" >"$out" 2>&1 || true
    else
        wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency "$url" >"$out" 2>&1 || true
    fi
    local rps p99 errors
    rps="$(awk '/^Requests\/sec:/ {print $2}' "$out")"
    p99="$(awk '$1 == "99%" {print $2}' "$out")"
    errors="$(awk '/Non-2xx|Socket errors/ {print}' "$out" | tr '\n' ' ')"
    printf '%-28s %12s req/s   p99 %10s   %s\n' "$label" "${rps:-?}" "${p99:-?}" "$errors" | tee -a "$RESULTS"
}

bench_backend() {
    local name="$1"
    shift
    echo "== $name: seeding $PLAYERS players"
    local start=$SECONDS
    "$SERVER" --seed-players "$PLAYERS" "$@" | tail -1
    echo "   seeded in $((SECONDS - start)) s"
    start_server "$name" "$@"
    local base="http://127.0.0.1:$SERVER_PORT/leaderboard"
    curl -s "$base/miner_getvalues_50.php" >"$WORK/top50.txt"
    run_wrk "$name top-50" "$base/miner_getvalues_50.php"
    run_wrk "$name own place" "$base/" "$HERE/own_place.lua" "$PLAYERS"
    run_wrk "$name set score" "$base/" "$HERE/set_score.lua" "$KEY" "$PLAYERS"
}

bench_backend sqlite --db "$WORK/board.db"

REDIS_PORT="$(free_port)"
redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save '' --appendonly no --dir "$WORK" \
    >"$WORK/redis.log" 2>&1 &
PIDS+=($!)
wait_for_port "$REDIS_PORT"
bench_backend redis --redis "127.0.0.1:$REDIS_PORT"

# The ceiling: nginx serving a static body as large as the top list.
NGINX_PORT="$(free_port)"
mkdir -p "$WORK/nginx/html" "$WORK/nginx/logs"
cp "$WORK/top50.txt" "$WORK/nginx/html/top50.txt"
cat >"$WORK/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/logs/error.log;
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $WORK/nginx/body;
    proxy_temp_path $WORK/nginx/proxy;
    fastcgi_temp_path $WORK/nginx/fastcgi;
    uwsgi_temp_path $WORK/nginx/uwsgi;
    scgi_temp_path $WORK/nginx/scgi;
    keepalive_requests 100000;
    server {
        listen 127.0.0.1:$NGINX_PORT;
        root $WORK/nginx/html;
        default_type text/plain;
    }
}
CONF
# nginx workers run as an unprivileged user: let them into the temp folder.
chmod a+rx "$WORK" && chmod -R a+rX "$WORK/nginx"
nginx -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" -g 'daemon off;' &
PIDS+=($!)
wait_for_port "$NGINX_PORT"
echo "== nginx static body of $(wc -c <"$WORK/top50.txt") bytes"
run_wrk "nginx static" "http://127.0.0.1:$NGINX_PORT/top50.txt"

echo
echo "== summary ($PLAYERS players, $CONNECTIONS connections, $DURATION each)"
cat "$RESULTS"
