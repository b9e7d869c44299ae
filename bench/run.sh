#!/bin/sh
# Builds the job runner benchmark into build/bench and runs it; arguments go to the benchmark
# (repetitions, folders, files per folder). It binds ports 873 and 80 of a loopback address,
# so it runs as root.
set -e
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$source_dir/build/bench"
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BENCH=ON >/dev/null
cmake --build "$build_dir" --target bench_jobrunner
exec "$build_dir/bench/bench_jobrunner" "$@"
