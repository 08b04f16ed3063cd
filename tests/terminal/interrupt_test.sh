#!/usr/bin/env bash
# Runs stopped in a terminal by Esc, Ctrl-C, SIGTERM and SIGHUP, a run past the shell's
# file-size limit and one whose final step fails: the terminal's settings afterwards
# are the ones from before, the exit code says what happened, the source is as it was
# and no work file is left. The stopped runs are held in pass 1 on an include file
# that is a named pipe, so that the stop comes for certain while the program works.
source "$(dirname "$0")/lib.sh"

FAULTS="$(dirname "$QUILLO")/quillo_faults"
command -v perl >/dev/null || { echo "perl is missing"; exit 77; }

printf "'\$INCLUDE: 'pause.bi'\r\nPRINT \"hi\"\r\nEND\r\n" >"$WORK/original"
mkfifo "$WORK/pause.bi"
HOLDER=""

# Runs $1 (the program, with what goes before it) on prog.bas, a copy of $2 ("original"
# unless given), in a fresh window; the terminal's settings are saved before and after,
# the program's id in "pid".
run_saving_stty() {
  rm -f "$WORK"/before "$WORK"/after "$WORK"/pid "$WORK"/prog.*
  cp "$WORK/${2:-original}" "$WORK/prog.bas"
  start "stty -g >before; trap true INT; sh -c 'echo \$\$ >pid; exec $1 prog'; code=\$?; stty -g >after; (exit \$code)"
}

# Opens the pipe for writing once the program waits on it and keeps it open, so the
# program stays in pass 1 until release.
hold() {
  rm -f "$WORK/reached"
  perl -MFcntl -e 'my $f; until (sysopen($f, $ARGV[0], O_WRONLY | O_NONBLOCK)) { select(undef, undef, undef, 0.01) }
    open(my $m, ">", $ARGV[1]); close($m); sleep 60' "$WORK/pause.bi" "$WORK/reached" &
  HOLDER=$!
  for _ in $(seq 200); do
    [ -e "$WORK/reached" ] && return 0
    sleep 0.05
  done
  echo "FAIL: the program never reached the include file"
  failures=$((failures + 1))
  return 1
}

release() {
  [ -n "$HOLDER" ] && kill "$HOLDER" 2>/dev/null && wait "$HOLDER" 2>/dev/null
  HOLDER=""
}

# $1 names the case; $2 is the source as it was, "original" unless given.
expect_restored() {
  local source=$WORK/${2:-original}
  expect '[ -s "$WORK/before" ] && [ -s "$WORK/after" ]' "$1: the settings were not saved"
  expect 'cmp -s "$WORK/before" "$WORK/after"' \
    "$1: the terminal is left as [$(cat "$WORK/after")], was [$(cat "$WORK/before")]"
  expect 'cmp -s "$source" "$WORK/prog.bas"' "$1: the source was changed"
  expect '[ ! -e "$WORK/prog.bak" ] && [ ! -e "$WORK/\$TEMP\$.BAS" ] && [ ! -e "$WORK/\$\$TEMP\$\$.BAS" ]' \
    "$1: left behind: $(ls -A "$WORK" | tr '\n' ' ')"
}

# Esc ends the run in order: exit code 0. A lone Esc byte is told from the start of a
# key's sequence by the quiet after it, so that run is given lines enough to notice,
# with room to spare for a key that reaches a busy machine late.
cp "$WORK/original" "$WORK/long"
perl -e 'printf "PRINT \"line %d\"\r\n", $_ for 1 .. 300000' >>"$WORK/long"
for stop in Escape C-c TERM HUP; do
  source=original
  [ "$stop" = Escape ] && source=long
  run_saving_stty "$QUILLO" "$source"
  hold || { release; continue; }
  case $stop in Escape | C-c) keys "$stop" ;; *) kill -"$stop" "$(cat "$WORK/pid")" ;; esac
  release
  wait_for "EXIT="
  case $stop in Escape) code=0 ;; C-c) code=130 ;; TERM) code=143 ;; HUP) code=129 ;; esac
  expect '[[ "$(screen)" == *"EXIT=$code"* ]]' "$stop: exit code is not $code: $(screen | grep EXIT=)"
  expect_restored "$stop" "$source"
done

# A work file that grows past the shell's file-size limit: the report, exit code 2.
for i in $(seq 2000); do printf 'PRINT "line %d"\r\n' "$i"; done >"$WORK/big"
rm -f "$WORK"/before "$WORK"/after "$WORK"/prog.*
cp "$WORK/big" "$WORK/prog.bas"
start "stty -g >before; ulimit -f 16; $QUILLO prog; code=\$?; stty -g >after; (exit \$code)"
wait_for "EXIT="
expect '[[ "$(screen | tr -d "\n")" == *"File too large; prog.bas is unchanged."* ]]' \
  "size limit: no report on the screen: $(screen | grep QUILLO)"
expect '[[ "$(screen)" == *"EXIT=2"* ]]' "size limit: exit code is not 2"
expect_restored "size limit" big

# A final step that fails: the report on the screen, exit code 2.
if [ -x "$FAULTS" ]; then
  run_saving_stty "env QUILLO_FAULTS=rename-source $FAULTS"
  hold && release
  wait_for "EXIT="
  expect '[[ "$(screen | tr -d "\n")" == *"prog.bas is unchanged."* ]]' \
    "failed step: no report on the screen: $(screen | grep QUILLO)"
  expect '[[ "$(screen)" == *"EXIT=2"* ]]' "failed step: exit code is not 2"
  expect_restored "failed step"
fi
finish
