#!/usr/bin/env bash
# Load test of deepdig-leaderboard on 127.0.0.1 (not run by CI). Every run is bounded in time and stops by itself.
#
# Seeds PLAYERS synthetic players into SQLite and into a private redis-server, then
#   - closed loop: wrk with 64 connections against the top list, the own place and the score write, and against
#     nginx serving a static body of the top list's size, the ceiling of this machine's loopback HTTP;
#   - open loop: load_probe opens OPEN_RATE new keep-alive clients a second, each sending one request and keeping
#     its connection open (wrk's latency counts only answered requests and hides clients that starve);
#   - held connections: IDLE idle keep-alive connections and SLOW slowloris clients while a normal client opens
#     100 new connections a second and measures its latency;
#   - header flood: HEADER_BYTES of header lines, and as many bytes without a newline, with the service's peak
#     resident memory;
#   - the Boost.Beast prototype (bench/load/BeastTopServer.cpp) serving the top list's body from memory, closed
#     loop and held connections, next to nginx.
#
#   bench/load/run.sh [path/to/deepdig-leaderboard [path/to/load_probe]]
#   PLAYERS=1000000 DURATION=10s CONNECTIONS=64 THREADS=8 bench/load/run.sh build/default/server/deepdig-leaderboard
# BASELINE=path/to/an/older/deepdig-leaderboard adds its closed-loop rows to the table, for comparison.
# BEAST=path/to/beast_top_server (default: the one built with the benchmarks) adds the Boost.Beast prototype's rows.
# RUNS picks parts of the run (default: all of "sqlite open held flood redis nginx"); nginx always runs, since the
# other rows are read against it.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SERVER="${1:-${HERE}/../../build/default/server/deepdig-leaderboard}"
PROBE="${2:-${HERE}/../../build/default/bench/load_probe}"
BEAST="${BEAST:-${HERE}/../../build/default/bench/load/beast_top_server}"
BASELINE="${BASELINE:-}"
OPEN_RATE="${OPEN_RATE:-1000}"
IDLE="${IDLE:-10000}"
SLOW="${SLOW:-500}"
HEADER_BYTES="${HEADER_BYTES:-400000000}"
PLAYERS="${PLAYERS:-1000000}"
DURATION="${DURATION:-10s}"
CONNECTIONS="${CONNECTIONS:-64}"
THREADS="${THREADS:-8}"
RUNS="${RUNS:-sqlite open held flood redis nginx}"
KEY="loadtestkey"

# CLOSED picks the closed-loop rows of each storage (default: all of "top own set set8").
CLOSED="${CLOSED:-top own set set8}"
# SEEDED_DB=path/to/board.db copies an already seeded SQLite file instead of seeding one (it must hold PLAYERS).
SEEDED_DB="${SEEDED_DB:-}"
# SERVER_FLAGS are added to every start of the service (for example "--threads 16"); not to the baseline's. The
# default sets room aside for the SQLite WAL, as a write-heavy deployment would.
SERVER_FLAGS="${SERVER_FLAGS:---wal-reserve-mb 1024}"
# REDIS_IO_THREADS: redis-server's I/O threads (default 4; 1 for a single thread).
REDIS_IO_THREADS="${REDIS_IO_THREADS:-4}"

wanted() { [[ " $RUNS " == *" $1 "* ]]; }
closed() { [[ " $CLOSED " == *" $1 "* ]]; }

for tool in wrk redis-server nginx; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$SERVER" ] || { echo "no server binary at $SERVER" >&2; exit 1; }
[ -x "$PROBE" ] || { echo "no load_probe at $PROBE (built with the benchmarks)" >&2; exit 1; }
SECONDS_EACH="${DURATION%s}"
# Thousands of held connections need descriptors on both sides.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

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

# A start after a burst of writes first reads the whole WAL back (up to 1 GiB), which takes a while.
wait_for_port() {
    for _ in $(seq 1200); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.05
    done
    echo "nothing listens on $1" >&2; exit 1
}

# start_server BINARY LABEL [flags...]: starts a server on a free port in the background; sets SERVER_PORT and
# SERVER_PID.
start_server() {
    local binary="$1" label="$2"
    shift 2
    SERVER_PORT="$(free_port)"
    local extra=()
    if [ "$binary" = "$SERVER" ]; then
        read -r -a extra <<<"$SERVER_FLAGS"
    fi
    DEEPDIG_WRITE_KEY="$KEY" "$binary" --port "$SERVER_PORT" --log-file "$WORK/requests-$label.log" "$@" "${extra[@]}" \
        >"$WORK/server-$label.out" 2>&1 &
    SERVER_PID=$!
    PIDS+=("$SERVER_PID")
    wait_for_port "$SERVER_PORT"
}

stop_server() {
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
}

# run_probe LABEL probe-arguments...: one line of the table from load_probe's latency line.
run_probe() {
    local label="$1"
    shift
    local out="$WORK/probe.out"
    "$PROBE" "$@" >"$out" 2>&1 || true
    sed "s/^/   /" "$out"
    local summary latency
    summary="$(grep -m1 ' answered, ' "$out" | sed 's/^[^:]*: //')"
    latency="$(grep -m1 'latency ms' "$out" | sed 's/^.*latency ms: //')"
    printf '%-28s %s | %s\n' "$label" "$latency" "$summary" | tee -a "$RESULTS"
}

# User and system clock ticks a process has used so far.
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat"
}

RESULTS="$WORK/results.txt"
: >"$RESULTS"

# run_wrk LABEL URL [SCRIPT [script arguments...]]
run_wrk() {
    local label="$1" url="$2"
    shift 2
    local out="$WORK/wrk.out"
    # What redis-server spent on the run, next to Redis rows.
    local cpu_before=""
    if [[ "$label" == redis* ]] && [ -n "${REDIS_PID:-}" ]; then
        cpu_before="$(cpu_ticks "$REDIS_PID")"
    fi
    if [ $# -gt 0 ]; then
        local script="$1"
        shift
        wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s "$script" "$url" -- "$@" >"$out" 2>&1 || true
    else
        wrk -t"$THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency "$url" >"$out" 2>&1 || true
    fi
    local cpu=""
    if [ -n "$cpu_before" ]; then
        cpu="redis-server $(( ($(cpu_ticks "$REDIS_PID") - cpu_before) * 100 / $(getconf CLK_TCK) / SECONDS_EACH ))% of a core"
    fi
    local rps p99 errors
    rps="$(awk '/^Requests\/sec:/ {print $2}' "$out")"
    p99="$(awk '$1 == "99%" {print $2}' "$out")"
    errors="$(awk '/Non-2xx|Socket errors/ {print}' "$out" | tr '\n' ' ')"
    printf '%-28s %12s req/s   p99 %10s   %s%s\n' "$label" "${rps:-?}" "${p99:-?}" "$errors" "$cpu" | tee -a "$RESULTS"
}

# closed_loop BINARY LABEL [storage flags...]
closed_loop() {
    local binary="$1" name="$2"
    shift 2
    start_server "$binary" "$name" "$@"
    # On Redis the service loads its copy of the ranking in the background and reads Redis meanwhile: measure
    # the copy, and say how long its load took and what the service holds with it.
    if [ "$binary" = "$SERVER" ] && [[ "$name" == redis* ]] && [[ " $SERVER_FLAGS " != *" --redis-mirror off "* ]]; then
        for _ in $(seq 1200); do
            grep -q 'redis copy loaded' "$WORK/server-$name.out" 2>/dev/null && break
            sleep 0.1
        done
        echo "   $(grep -m1 'redis copy loaded' "$WORK/server-$name.out" || echo 'no copy loaded in 120 s')," \
            "resident $(awk '/VmRSS/ {print $2, $3}' "/proc/$SERVER_PID/status")"
    fi
    local base="http://127.0.0.1:$SERVER_PORT/leaderboard"
    curl -s "$base/miner_getvalues_50.php" >"$WORK/top50.txt"
    closed top && run_wrk "$name top-50" "$base/miner_getvalues_50.php"
    closed own && run_wrk "$name own place" "$base/" "$HERE/own_place.lua" "$PLAYERS"
    closed set && run_wrk "$name set score" "$base/" "$HERE/set_score.lua" "$KEY" "$PLAYERS"
    # Below saturation: what a write waits when the storage is not the bottleneck.
    closed set8 && CONNECTIONS=8 run_wrk "$name set score, 8 conns" "$base/" "$HERE/set_score.lua" "$KEY" "$PLAYERS"
    stop_server
}

bench_backend() {
    local name="$1"
    shift
    if [ "$name" = sqlite ] && [ -n "$SEEDED_DB" ]; then
        echo "== $name: a copy of $SEEDED_DB"
        cp "$SEEDED_DB" "$WORK/board.db"
    else
        echo "== $name: seeding $PLAYERS players"
        local start=$SECONDS
        "$SERVER" --seed-players "$PLAYERS" "$@" | tail -1
        echo "   seeded in $((SECONDS - start)) s"
    fi
    if ! wanted "$name"; then
        return
    fi
    if [ -n "$BASELINE" ] && [ "$name" = sqlite ]; then
        # The baseline refuses a file of a newer schema, and the service migrates its own at start: the baseline
        # gets a file of its own, a copy of SEEDED_DB (of its schema) or seeded by itself.
        if [ -n "$SEEDED_DB" ]; then
            cp "$SEEDED_DB" "$WORK/board-baseline.db"
        else
            "$BASELINE" --seed-players "$PLAYERS" --db "$WORK/board-baseline.db" | tail -1
        fi
    fi
    closed_loop "$SERVER" "$name" "$@"
    if [ -n "$BASELINE" ]; then
        if [ "$name" = sqlite ]; then
            closed_loop "$BASELINE" "$name (baseline)" --db "$WORK/board-baseline.db"
            rm -f "$WORK"/board-baseline.db*
        else
            closed_loop "$BASELINE" "$name (baseline)" "$@"
        fi
    fi
}

if wanted sqlite || wanted open || wanted held || wanted flood; then
    bench_backend sqlite --db "$WORK/board.db"
fi

if wanted open; then
echo "== open loop: $OPEN_RATE new keep-alive clients a second for $DURATION"
start_server "$SERVER" open --db "$WORK/board.db"
run_probe "sqlite open-loop top-50" open-loop --port "$SERVER_PORT" --rate "$OPEN_RATE" --seconds "$SECONDS_EACH"
stop_server
fi

if wanted held; then
echo "== held connections: $IDLE idle, $SLOW slowloris, a normal client at 100 new connections a second"
# Idle connections stay for the whole run; the slowloris clients meet the default read timeout.
start_server "$SERVER" held --db "$WORK/board.db" --keep-alive-timeout-s 120
run_probe "sqlite held, normal client" held --port "$SERVER_PORT" --idle "$IDLE" --slow "$SLOW" --rate 100 \
    --seconds "$SECONDS_EACH"
stop_server
fi

if wanted flood; then
echo "== header flood: $HEADER_BYTES bytes of header lines, then as many without a newline"
start_server "$SERVER" flood --db "$WORK/board.db"
"$PROBE" headers --port "$SERVER_PORT" --pid "$SERVER_PID" --bytes "$HEADER_BYTES" | tee "$WORK/flood.out" | sed "s/^/   /"
printf '%-28s %s\n' "header flood" "$(grep -m1 'resident' "$WORK/flood.out" | sed 's/^headers: //')" | tee -a "$RESULTS"
stop_server
fi

if wanted redis; then
REDIS_PORT="$(free_port)"
# Redis serves every request's round trip on one thread unless its I/O threads share the sockets.
redis-server --port "$REDIS_PORT" --bind 127.0.0.1 --save '' --appendonly no --dir "$WORK" \
    --io-threads "$REDIS_IO_THREADS" --io-threads-do-reads yes \
    >"$WORK/redis.log" 2>&1 &
REDIS_PID=$!
PIDS+=("$REDIS_PID")
wait_for_port "$REDIS_PORT"
bench_backend redis --redis "127.0.0.1:$REDIS_PORT"
fi

# The ceiling: nginx serving a static body as large as the top list.
NGINX_PORT="$(free_port)"
mkdir -p "$WORK/nginx/html" "$WORK/nginx/logs"
if [ ! -s "$WORK/top50.txt" ]; then
    start_server "$SERVER" top --db "$WORK/board.db"
    curl -s "http://127.0.0.1:$SERVER_PORT/leaderboard/miner_getvalues_50.php" >"$WORK/top50.txt"
    stop_server
fi
cp "$WORK/top50.txt" "$WORK/nginx/html/top50.txt"
cat >"$WORK/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/logs/error.log;
worker_rlimit_nofile 30000;
events { worker_connections 30000; }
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
run_probe "nginx open-loop static" open-loop --port "$NGINX_PORT" --rate "$OPEN_RATE" --seconds "$SECONDS_EACH" \
    --path /top50.txt

# The Boost.Beast prototype serving the same body from memory, to weigh it as the service's HTTP engine; built
# with the benchmarks where libboost-dev is installed.
if [ -x "$BEAST" ]; then
    "$BEAST" --body "$WORK/top50.txt" --idle-timeout-s 120 >"$WORK/beast.out" 2>&1 &
    BEAST_PID=$!
    PIDS+=("$BEAST_PID")
    for _ in $(seq 100); do
        grep -q listening "$WORK/beast.out" 2>/dev/null && break
        sleep 0.05
    done
    BEAST_PORT="$(grep -m1 -o '[0-9]*$' "$WORK/beast.out")"
    echo "== Boost.Beast prototype, the same body from memory"
    run_wrk "beast static" "http://127.0.0.1:$BEAST_PORT/top50.txt"
    if wanted held; then
        run_probe "beast held, normal client" held --port "$BEAST_PORT" --idle "$IDLE" --slow "$SLOW" --rate 100 \
            --seconds "$SECONDS_EACH" --path /top50.txt
    fi
    kill "$BEAST_PID" 2>/dev/null || true
    wait "$BEAST_PID" 2>/dev/null || true
else
    echo "== no Boost.Beast prototype at $BEAST (libboost-dev and a build of the benchmarks make it)"
fi

echo
echo "== summary ($PLAYERS players, $CONNECTIONS connections, $DURATION each)"
cat "$RESULTS"
