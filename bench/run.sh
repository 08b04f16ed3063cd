#!/usr/bin/env bash
# Times QUILLO on large generated programs, side by side with a simple text tool.
#
#   bench/run.sh [BUILD_DIR]
#
# Without BUILD_DIR a Release build is made in build-bench/. For every program the
# script times, each in a fresh scratch directory holding a new copy of the file:
#   plain  a formatting run with the factory settings, standard output to /dev/null
#   /XN    the same with the cross reference by line number
#   sed    sed -e 's/ *= */=/g' -e 's/ *+ */+/g' over the file (the yardstick)
#   pty    the formatting run under a pseudo terminal, with the status screen drawn,
#          against the same run under the same terminal with its output redirected
# Each command runs RUNS times (default 5; 3 for the largest file) and the median is
# taken. Peak memory is the maximum resident set size that /usr/bin/time reports.
#
# Environment: SIZES (default "10000 100000 1000000"), RUNS, SEED (default 1),
# SCRATCH (default a new directory under /tmp), PTY=0 to leave out the terminal runs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
  build=$root/build-bench
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLO_TESTS=OFF >/dev/null
  cmake --build "$build" --target quillo generate_program >/dev/null
fi
build=$(cd "$build" && pwd)
quillo=$build/quillo
generate=$build/generate_program
for tool in "$quillo" "$generate" /usr/bin/time sed script; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

sizes=${SIZES:-"10000 100000 1000000"}
seed=${SEED:-1}
pty=${PTY:-1}
scratch=${SCRATCH:-$(mktemp -d /tmp/quillo-bench.XXXXXX)}
mkdir -p "$scratch/programs"
trap 'rm -rf "$scratch"' EXIT

now_ns() { date +%s%N; }

# run_once FILE KIND: one timed run in a fresh directory; prints "seconds peak_kb".
run_once() {
  local file=$1 kind=$2 dir name start end
  dir=$(mktemp -d "$scratch/run.XXXXXX")
  name=$(basename "$file")
  cp "$file" "$dir/$name"
  start=$(now_ns)
  case $kind in
    plain) (cd "$dir" && /usr/bin/time -f %M -o "$dir/rss" "$quillo" "$name" >/dev/null) ;;
    xn) (cd "$dir" && /usr/bin/time -f %M -o "$dir/rss" "$quillo" "$name" /XN >/dev/null) ;;
    sed)
      (cd "$dir" && /usr/bin/time -f %M -o "$dir/rss" \
        sed -e 's/ *= */=/g' -e 's/ *+ */+/g' "$name" >/dev/null)
      ;;
    pty | pty-redirected)
      local redirect=""
      [ "$kind" = pty-redirected ] && redirect=">/dev/null"
      TERM=xterm script -q -e -c "stty rows 25 cols 80; cd '$dir' && \
        /usr/bin/time -f %M -o '$dir/rss' '$quillo' '$name' $redirect" /dev/null \
        </dev/null >/dev/null
      ;;
  esac
  end=$(now_ns)
  echo "$(((end - start) / 1000)) $(tail -n 1 "$dir/rss")"
  rm -rf "$dir"
}

# median_run FILE KIND RUNS: prints "microseconds peak_kb", the median of the times
# and the largest peak.
median_run() {
  local file=$1 kind=$2 runs=$3 i times=() peak=0 t m
  for ((i = 0; i < runs; i++)); do
    read -r t m < <(run_once "$file" "$kind")
    times+=("$t")
    [ "$m" -gt "$peak" ] && peak=$m
  done
  t=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  echo "$t $peak"
}

# row NAME LINES BYTES KIND MICROSECONDS PEAK_KB SED_MICROSECONDS
row() {
  awk -v name="$1" -v lines="$2" -v bytes="$3" -v kind="$4" -v us="$5" -v kb="$6" -v sed_us="$7" \
    'BEGIN {
      s = us / 1e6
      printf "%-12s %9d %8.1f  %-8s %9.3f %12.0f %8.1f %8.2f %9.1f %10.3f\n",
        name, lines, bytes / 1e6, kind, s, lines / s, bytes / 1e6 / s,
        (sed_us > 0 ? us / sed_us : 0), kb / 1024, us * 1000 / lines
    }'
}

header() {
  printf "%-12s %9s %8s  %-8s %9s %12s %8s %8s %9s %10s\n" program lines MB run seconds \
    lines/s MB/s x-sed peak-MB ns/line
}

declare -A per_line  # ns per line of the plain run, by program name

# bench_program NAME FILE RUNS
bench_program() {
  local name=$1 file=$2 runs=$3 lines bytes sed_t sed_m t m
  lines=$(wc -l <"$file")
  bytes=$(wc -c <"$file")
  read -r sed_t sed_m < <(median_run "$file" sed "$runs")
  read -r t m < <(median_run "$file" plain "$runs")
  per_line[$name]=$(awk -v us="$t" -v n="$lines" 'BEGIN { printf "%.3f", us * 1000 / n }')
  row "$name" "$lines" "$bytes" plain "$t" "$m" "$sed_t"
  read -r t m < <(median_run "$file" xn "$runs")
  row "$name" "$lines" "$bytes" /XN "$t" "$m" "$sed_t"
  row "$name" "$lines" "$bytes" sed "$sed_t" "$sed_m" "$sed_t"
  if [ "$pty" = 1 ]; then
    local rt rm
    read -r rt rm < <(median_run "$file" pty-redirected "$runs")
    read -r t m < <(median_run "$file" pty "$runs")
    row "$name" "$lines" "$bytes" pty-redir "$rt" "$rm" "$sed_t"
    row "$name" "$lines" "$bytes" pty "$t" "$m" "$sed_t"
    awk -v t="$t" -v r="$rt" 'BEGIN { printf "%-12s display costs %+.1f%% over the redirected run\n", "", (t / r - 1) * 100 }'
  fi
}

runs_for() { if [ "$1" -ge 1000000 ]; then echo "${RUNS:-3}"; else echo "${RUNS:-5}"; fi; }

echo "QUILLO $($quillo --version 2>/dev/null | head -n 1) on $(nproc) cores; median of runs"
header
smallest="" largest=""
for n in $sizes; do
  file=$scratch/programs/mixed-$n.bas
  "$generate" "$n" "$seed" mixed >"$file"
  bench_program "mixed-$n" "$file" "$(runs_for "$n")"
  [ -z "$smallest" ] && smallest=mixed-$n
  largest=mixed-$n
done

# Name lists that grow with the file: 10,000 and 100,000 distinct labels (three lines
# each) and distinct variables (one line each).
for count in 10000 100000; do
  file=$scratch/programs/labels-$count.bas
  "$generate" $((3 * count)) "$seed" labels >"$file"
  bench_program "labels-$count" "$file" "$(runs_for "$count")"
  file=$scratch/programs/variables-$count.bas
  "$generate" "$count" "$seed" variables >"$file"
  bench_program "vars-$count" "$file" "$(runs_for "$count")"
done

echo
echo "growth (time per line of the plain run, large over small):"
ratio() { awk -v a="${per_line[$1]}" -v b="${per_line[$2]}" 'BEGIN { printf "%.2f", a / b }'; }
echo "  $largest / $smallest: $(ratio "$largest" "$smallest")"
echo "  labels-100000 / labels-10000: $(ratio labels-100000 labels-10000)"
echo "  vars-100000 / vars-10000: $(ratio vars-100000 vars-10000)"
