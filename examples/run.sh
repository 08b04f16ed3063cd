#!/usr/bin/env bash
# Installs what building needs and this machine lacks, builds QUILLO, formats a scratch
# copy of the sample program and shows the formatted text; the repository stays as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target quillo -j"$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/examples/sample.bas" "$scratch/"
(cd "$scratch" && "$root/build/quillo" sample.bas </dev/null >/dev/null)
echo "--- sample.bas formatted by QUILLO ---"
tr -d '\r' <"$scratch/sample.bas"
