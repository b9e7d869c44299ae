#!/bin/bash
# The agent's footprint at idle against a floor: a bare Qt program with one icon in the status
# area (bench/footprint_floor.cpp). Both run side by side on an X server of their own (Xvfb) with
# a status area (trayer); for each, the medians of RUNS runs of
#   - time to tray: from just before the program is started until its icon window has been
#     reparented into the status area, is mapped there and shows the title drawn into it
#     (bench/traywatch.cpp, on X events; the time until it is mapped is shown as embed_ms);
#   - RSS and PSS 10 s after its start (/proc/PID/smaps_rollup);
#   - wakeups over the next 60 s: voluntary context switches of all its threads
#     (/proc/PID/task/*/status), each one a sleep that something ended;
# and the agent's figure divided by the floor's.
#
# The agent starts configured from a base folder of its own (a copy of the executable): a
# loopback appliance address, a user other than "utente", three jobs, none due within hours.
# It contacts nothing at idle.
#
#   bench/footprint.sh [RUNS]      RUNS defaults to 7
#
# It starts an X server on display :$FOOTPRINT_DISPLAY (default 90): run it where that display is
# free, with a private /tmp where others start X servers too. It needs libxcb1-dev and
# libxcb-damage0-dev for the watcher.
set -euo pipefail
runs=${1:-7}
display=:${FOOTPRINT_DISPLAY:-90}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${FOOTPRINT_BUILD_DIR:-$source_dir/build/footprint}

# Quiet unless the build fails.
if ! log=$(cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVESK_TESTS=OFF -DVESK_BENCH=ON 2>&1 &&
    cmake --build "$build_dir" -j4 --target VeskAgent footprint_floor traywatch 2>&1); then
    echo "$log" >&2
    exit 1
fi
traywatch=$build_dir/bench/traywatch

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The agent's base folder: the folder of its executable.
base=$work/agent
mkdir -p "$base/conf" "$base/log"
cp "$build_dir/app/VeskAgent" "$base/"
cp "$build_dir/bench/footprint_floor" "$work/"
printf 'PASSWbench\rINDIR127.0.0.97\rUSERNbench\r' >"$base/conf/cf.pem"
chmod 600 "$base/conf/cf.pem"
hour=$((10#$(date +%H)))
for job in Casa:6:00 Ufficio:12:15 Foto:18:30; do
    IFS=: read -r name offset minute <<<"$job"
    printf 'ORARI=%02d:%s\rWEEKD=1\rLUNED\rMARTE\rMERCO\rGIOVE\rVENER\rSABAT\rDOMEN\rEMAIL=%s@example.invalid\r' \
        $(((hour + offset) % 24)) "$minute" "$name" >"$base/conf/$name.conf"
    printf '%s\r' "$work/data/$name" >"$base/conf/$name.files"
    printf '' >"$base/conf/$name.exclude"
    mkdir -p "$work/data/$name"
done

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && break
    sleep 0.1
done
DISPLAY=$display trayer --edge top --align right --widthtype request --height 24 >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display QT_QPA_PLATFORM=xcb

kib() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }
wakeups() { cat /proc/"$1"/task/*/status | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n }'; }
gone() { [[ ! -e /proc/$1/stat ]] || [[ $(awk '{ print $3 }' "/proc/$1/stat") == Z ]]; }
now() { date +%s.%N; }
# Seconds since 1970 need more digits than awk prints by default.
sleep_until() { sleep "$(awk -v t="$1" -v now="$(now)" 'BEGIN { d = t - now; printf "%.3f", (d > 0 ? d : 0) }')"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One program: start it under the watcher, which prints its PID and its time to tray.
declare -A pid started embed tray rss pss wake
start_program() {
    local which=$1 program=$2 result
    started[$which]=$(now)
    result=$("$traywatch" 10000 "$program" </dev/null 2>/dev/null)
    read -r "pid[$which]" "embed[$which]" "tray[$which]" <<<"$result"
    pids+=("${pid[$which]}")
}

columns='%-4s %-6s %9s %9s %9s %9s %8s\n'
printf "$columns" run who embed_ms tray_ms rss_MiB pss_MiB wakeups
for run in $(seq "$runs"); do
    # Who goes first changes every run, so neither always finds the other's pages in memory.
    if ((run % 2)); then order=(agent floor); else order=(floor agent); fi
    for which in "${order[@]}"; do
        if [[ $which == agent ]]; then
            start_program agent "$base/VeskAgent"
        else
            start_program floor "$work/footprint_floor"
        fi
    done
    for which in "${order[@]}"; do
        sleep_until "$(awk -v t="${started[$which]}" 'BEGIN { printf "%.3f", t + 10 }')"
        rss[$which]=$(kib "${pid[$which]}" Rss)
        pss[$which]=$(kib "${pid[$which]}" Pss)
    done
    declare -A before
    for which in agent floor; do before[$which]=$(wakeups "${pid[$which]}"); done
    sleep 60
    for which in agent floor; do
        wake[$which]=$(($(wakeups "${pid[$which]}") - before[$which]))
        kill "${pid[$which]}"
        printf "$columns" "$run" "$which" "${embed[$which]}" "${tray[$which]}" \
            "$(awk -v k="${rss[$which]}" 'BEGIN { printf "%.1f", k / 1024 }')" \
            "$(awk -v k="${pss[$which]}" 'BEGIN { printf "%.1f", k / 1024 }')" "${wake[$which]}" |
            tee -a "$work/$which.runs"
    done
    # Both gone (or left to be reaped) before the next run starts; at most 5 s each.
    for which in agent floor; do
        for _ in $(seq 100); do
            gone "${pid[$which]}" && break
            sleep 0.05
        done
    done
done

# The medians, and the agent's divided by the floor's.
echo
printf "$columns" "" median embed_ms tray_ms rss_MiB pss_MiB wakeups
declare -A medians
for which in agent floor; do
    values=()
    for column in 3 4 5 6 7; do
        medians[$which,$column]=$(awk -v c="$column" '{ print $c }' "$work/$which.runs" | median)
        values+=("${medians[$which,$column]}")
    done
    printf "$columns" "" "$which" "${values[@]}"
done
ratios=()
for column in 3 4 5 6 7; do
    ratios+=("$(awk -v a="${medians[agent,$column]}" -v f="${medians[floor,$column]}" \
        'BEGIN { if (f) printf "%.2fx", a / f; else print "-" }')")
done
printf "$columns" "" ratio "${ratios[@]}"
