#!/usr/bin/env bash
# Installs QUILLO into a scratch prefix, runs the installed program on the sample and
# checks the manual page: groff must render it without a warning.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/quillo"
test -f "$prefix/share/man/man1/quillo.1"

cp "$source/examples/sample.bas" "$work/"
(cd "$work" && "$prefix/bin/quillo" sample </dev/null >/dev/null)
cmp "$work/sample.bas" "$source/examples/sample.formatted.bas"
cmp "$work/sample.bak" "$source/examples/sample.bas"

if ! command -v groff >/dev/null; then
  echo "groff is missing: the manual page was not checked"
  exit 77
fi
warnings=$(groff -man -Tutf8 -ww "$prefix/share/man/man1/quillo.1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
echo "installed and ran; manual page clean"
