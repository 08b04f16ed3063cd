#!/usr/bin/env bash
# The install menu on a terminal: its screen, a few keys with the changed value in
# green, quitting, continuing, stopping with Ctrl-C, and saving into a copy of the
# program, which then starts with the saved settings while the original keeps its own.
source "$(dirname "$0")/lib.sh"

cp "$QUILLO" "$WORK/qcopy"
chmod 0750 "$WORK/qcopy"
printf 'PRINT "hi"\r\n' >"$WORK/prog.bas"

start "./qcopy /I /IND8"
wait_for "[S]ave settings and end."
expect_row 1 "Larkspur Basic Formatter Version 1.3"
expect_row 5 "[1] Original is (K)ept/(D)eleted                           : K"
expect_row 6 "[2] Indent width in spaces (0-40)                          : 2"
expect_row 13 "[9] » Keywords case: (U)PPER/(l)ower/(C)apitol/(N)oNe      : U"
expect_row 16 "[B] » Unassigned Variable Type (%,&,&&,!,#,##,None)        : % - Integer"
expect_row 18 "------ Selections marked with » are skipped in FAST mode ------"
expect_row 20 "[C]ontinue without saving.       [Q]uit Install"
expect_row 21 "[D] restore Defaults"
expect_row 22 "[F]AST mode, currently OFF       [S]ave settings and end."
keys 2
wait_for "(0-40)                          : 3"
expect '[[ "$(T capture-pane -e -p | sed -n 6p)" == *$'"'"'\e[92m3'"'"'* ]]' \
  "the changed value is not bright green"
keys b b b b b b b f
wait_for "Not Changed"
expect_row 16 "[B] » Unassigned Variable Type (%,&,&&,!,#,##,None)        : Not Changed"
expect_row 22 "[F]AST mode, currently ON        [S]ave settings and end."
keys d
wait_for "(0-40)                          : 2"
expect_row 16 "[B] » Unassigned Variable Type (%,&,&&,!,#,##,None)        : % - Integer"
keys q
wait_for "EXIT="
expect_row 24 "EXIT=0"
expect 'cmp -s "$QUILLO" "$WORK/qcopy"' "quitting changed the program"

# NO_COLOR: the changed value is shown, but not in colour.
start "NO_COLOR=1 ./qcopy /I"
wait_for "[S]ave settings and end."
keys 3
wait_for "(0-40)              : 2"
expect '[[ "$(T capture-pane -e -p | sed -n 7p)" != *$'"'"'\e['"'"'* ]]' "NO_COLOR still shows colour"
keys q
wait_for "EXIT="

# Ctrl-C ends the menu like a stop signal, and the terminal is itself again.
start "./qcopy /I; code=\$?; stty -a | grep -ow -e -icanon -e icanon -e -echo -e echo | tr '\n' ' '; (exit \$code)"
wait_for "[S]ave settings and end."
keys C-c
wait_for "EXIT="
expect_row 24 "icanon echo EXIT=130"

# "C" goes on with the run under the new settings.
start "./qcopy /I prog.bas"
wait_for "[S]ave settings and end."
keys 5 5 c
wait_for "EXIT="
expect_row 9 "Variable case       : Capitalized          'REMark handling    : Remove"
expect_row 23 "EXIT=0"

# "S" saves into the copy.
start "./qcopy /I"
wait_for "[S]ave settings and end."
keys 2 2 5 s
wait_for "EXIT="
expect_row 1 "Saving settings ... Saved."
expect_row 2 "EXIT=0"
expect '! cmp -s "$QUILLO" "$WORK/qcopy"' "saving left the program as it was"
expect '[ "$(stat -c %a "$WORK/qcopy")" = 750 ]' "the copy lost its mode: $(stat -c %a "$WORK/qcopy")"
expect '[ "$(ls -A "$WORK" | grep -c quillo-save)" = 0 ]' "a partial copy was left behind"

printf 'PRINT "hi"\r\n' >"$WORK/prog.bas"
start "./qcopy prog.bas"
wait_for "EXIT="
expect_row 7 "Indent ELSE/CASE?   : Yes                  Width of tab spaces : 4"
expect_row 9 "Variable case       : Capitalized          'REMark handling    : Indent"
printf 'PRINT "hi"\r\n' >"$WORK/prog.bas"
start "$QUILLO prog.bas"
wait_for "EXIT="
expect_row 7 "Indent ELSE/CASE?   : Yes                  Width of tab spaces : 2"
expect_row 9 "Variable case       : Capitalized          'REMark handling    : Flush Left"

# The menu of the saved copy starts from the saved values.
start "./qcopy /I"
wait_for "[S]ave settings and end."
expect_row 6 "[2] Indent width in spaces (0-40)                          : 4"
keys Q
wait_for "EXIT="

# The record the menu saves, read out of the program file.
record() { perl -0777 -ne 'print $1 if /QX\xB1(.{33})/s' "$1"; }

# The indent width runs up to 40 and then back to 0; the remark handling goes round its
# three values; the keyword case hands out the next of its list; "B" seven times is no
# suffix at all, saved as "N".
cp "$QUILLO" "$WORK/qnone"
start "./qnone /I"
wait_for "[S]ave settings and end."
keys $(printf '2 %.0s' $(seq 38))
wait_for "(0-40)                          : 40"
keys 2 5 5 5 9 9
wait_for "(U)PPER/(l)ower/(C)apitol/(N)oNe      : L"
expect_row 6 "[2] Indent width in spaces (0-40)                          : 0"
expect_row 9 "[5] 'REMarks are (F)lush left/(I)ndented/(R)emoved         : F"
keys B B B B B B B
wait_for "Not Changed"
keys S
wait_for "EXIT="
expect '[ "$(record "$WORK/qnone")" = " 1  1  0  1  0  0  0  0 L N C  N " ]' \
  "the saved record is [$(record "$WORK/qnone")]"

# A second save over the first shows and keeps the same values (the suffix "N" may
# stand on either side of its blank).
cp "$WORK/qnone" "$WORK/qnone.first"
start "./qnone /I"
wait_for "[S]ave settings and end."
expect_row 6 "[2] Indent width in spaces (0-40)                          : 0"
expect_row 16 "[B] » Unassigned Variable Type (%,&,&&,!,#,##,None)        : Not Changed"
keys S
wait_for "EXIT="
words() { record "$1" | tr -s ' ' | sed 's/^ //; s/ $//'; }
expect '[ "$(words "$WORK/qnone")" = "$(words "$WORK/qnone.first")" ]' \
  "the second save wrote [$(record "$WORK/qnone")] over [$(record "$WORK/qnone.first")]"
finish
