#!/usr/bin/env bash
# Sets up, builds and starts VeskAgent, or runs every test.
#   ./vesk.sh start   build the agent and start it
#   ./vesk.sh test    build with sanitizers and run every test; build every target in
#                     Release as well
# Both install what is missing first (Debian 12; installing needs root).
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-private-dev libgl-dev rsync curl hostname
          xdg-utils php-cli xvfb xauth trayer x11-utils strace pkg-config libxcb-damage0-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
        "${missing[@]}" >/dev/null
}

jobs=$(nproc)

case "${1:-}" in
start)
    install_missing
    cmake -S . -B build/agent -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_TESTS=OFF
    cmake --build build/agent -j "$jobs"
    exec build/agent/app/VeskAgent
    ;;
test)
    install_missing
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON
    cmake --build build/test -j "$jobs"
    # Every target once more as users build it, optimised: some faults show only there.
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BENCH=ON
    cmake --build build/release -j "$jobs"
    cd build/test
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    ;;
*)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
