#!/usr/bin/env bash
# Installs what building and testing need and this machine lacks, builds QUILLO and runs
# every test: the normal build, then the same tests under the address and
# undefined-behaviour sanitizers, then a short run of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" tests
jobs=$(nproc)
fuzz_seconds=${QUILLO_FUZZ_SECONDS:-30}

run_suite() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_fuzzers() {
  local dir=$root/build-fuzz
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLO_FUZZ=ON -DQUILLO_TESTS=OFF >/dev/null
  cmake --build "$dir" -j"$jobs"
  for target in "$dir"/*_fuzz; do
    local name corpus scratch
    name=$(basename "$target" _fuzz)
    corpus=$root/fuzz/corpus/$name
    scratch=$(mktemp -d)
    echo "fuzzing $name for ${fuzz_seconds}s"
    # A failure shows the fuzzer's report and keeps the input that caused it.
    if ! (cd "$scratch" && "$target" -artifact_prefix="$dir/" -max_total_time="$fuzz_seconds" \
      -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 "$scratch" "$corpus" \
      >"$dir/$name.log" 2>&1); then
      tail -n 60 "$dir/$name.log"
      echo "fuzzing $name failed; the input is kept in $dir"
      rm -rf "$scratch"
      return 1
    fi
    tail -n 3 "$dir/$name.log"
    rm -rf "$scratch"
  done
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQUILLO_SANITIZE=ON
run_fuzzers
