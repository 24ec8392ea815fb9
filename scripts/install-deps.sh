#!/usr/bin/env bash
# Installs the Debian packages Deepdig needs to build, test and run.
# Idempotent: does nothing when every package is already present.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
    fonts-noto-cjk fonts-dejavu-core libfontconfig-dev
    libpugixml-dev libsqlite3-dev libcurl4-openssl-dev
    libtomlplusplus-dev libfmt-dev libcpp-httplib-dev libmicrohttpd-dev libhiredis-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    redis-server wrk nginx-light sqlite3 curl
    xvfb # a display without a screen, for bench/cpu_at_rest.sh
    gnuplot-nox
    pngquant # smaller pictures from scripts/screen-shapes.sh
    libboost-dev # Boost.Beast and Asio (headers only): the HTTP engine of the leaderboard service
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
