#!/usr/bin/env bash
# Saving the settings when a step fails, or when the program does not hold exactly one
# record: the program stays as it was, no partial copy is left, and the run ends with
# exit code 2 and the reason on the screen. The fault points work in the quillo_faults
# build beside the program.
source "$(dirname "$0")/lib.sh"

FAULTS="$(dirname "$QUILLO")/quillo_faults"
[ -x "$FAULTS" ] || { echo "no quillo_faults beside $QUILLO"; exit 77; }
mkdir "$WORK/bin"

# Saves with "2" then "S" in bin/q, a copy of $1; $2 lists the failing points.
try_save() {
  rm -f "$WORK"/bin/* "$WORK"/bin/.quillo-save-*
  cp "$1" "$WORK/bin/q"
  cp "$WORK/bin/q" "$WORK/before"
  start "QUILLO_FAULTS=$2 ./bin/q /I"
  wait_for "[S]ave settings and end." || return
  keys 2 S
  wait_for "EXIT="
}

expect_unchanged() {
  expect 'cmp -s "$WORK/before" "$WORK/bin/q"' "$1: the program was changed"
  expect '[ "$(ls -A "$WORK/bin")" = q ]' "$1: left behind: $(ls -A "$WORK/bin" | tr '\n' ' ')"
}

for fault in save-read save-create save-copy save-write save-flush save-chmod save-rename; do
  try_save "$FAULTS" "$fault"
  expect_row 1 "Saving settings ..."
  expect '[[ "$(row 2)" == "QUILLO: cannot "* ]]' "$fault: row 2 is [$(row 2)]"
  expect '[[ "$(screen | tr -d "\n")" =~ "is unchanged"|"nothing was saved" ]]' \
    "$fault: the message does not say the program is unchanged"
  expect '[[ "$(screen)" == *"EXIT=2"* ]]' "$fault: exit code is not 2"
  expect_unchanged "$fault"
done

# Without a fault the same build saves.
try_save "$FAULTS" ""
expect_row 1 "Saving settings ... Saved."
expect '! cmp -s "$WORK/before" "$WORK/bin/q"' "the faults build did not save"

# A program whose marker is gone, and one with a second record behind its end.
perl -0777 -pe 's/QX\xB1/QY\xB1/' "$QUILLO" >"$WORK/no-record"
cp "$QUILLO" "$WORK/two-records"
printf 'QX\261  1  1  0  1  0  2  0  0 U N C %% ' >>"$WORK/two-records"
chmod +x "$WORK/no-record" "$WORK/two-records"
try_save "$WORK/no-record" ""
expect_row 2 "QUILLO: no settings record found in $WORK/bin/q; nothing was saved"
expect '[[ "$(screen)" == *"EXIT=2"* ]]' "no record: exit code is not 2"
expect_unchanged "no record"
try_save "$WORK/two-records" ""
expect '[[ "$(screen | tr -d "\n")" == *"2 settings records found in $WORK/bin/q, where one belongs; nothing was saved"* ]]' \
  "two records: [$(screen | sed -n 2,3p)]"
expect_unchanged "two records"
finish
