#!/usr/bin/env bash
# The status screen of a run as the terminal shows it: title, summary, frame, the
# spinner's box characters and "Finished!", and the cursor where the shell goes on.
source "$(dirname "$0")/lib.sh"

printf 'PRINT "hi"\r\nEND\r\n' >"$WORK/sample.bas"
start "$QUILLO sample.bas"
wait_for "EXIT="
expect_row 1 "Larkspur Basic Formatter Version 1.3"
expect_row 2 ""
expect_row 5 "Formatting filename : sample.bas           Backup original file: Yes"
expect_row 6 "Line handling       : Expanded             Hard TAB space width: 1"
expect_row 7 "Indent ELSE/CASE?   : Yes                  Width of tab spaces : 2"
expect_row 8 "BASIC Keywords case : Upper case           Position of Labels  : 0"
expect_row 9 "Variable case       : Capitalized          'REMark handling    : Flush Left"
expect_row 10 "Labels/SUBs/FNs case: Not Changed          Continue_ long lines: No"
expect_row 11 "Unassigned variables: % - Integer          Generate Cross Ref? : No"
expect_row 12 "------------------------[ Current Processing Status ]-----------------------"
expect '[[ "$(row 14)" == "Percent Complete    : 100.00%"*"Lines Continued     : "[0-9]* ]]' \
  "row 14 is [$(row 14)]"
expect '[[ "$(row 15)" =~ ^Current\ Line\ Number\ :\ [0-9]+\ +Sub/Fn.s\ Found\ {6}:\ [0-9]+$ ]]' \
  "row 15 is [$(row 15)]"
expect_row 19 "-------------------------[ Current Processing Time ]------------------------"
expect_row 21 "------------------------[ Current Processing Comment ]----------------------"
comment=$(row 22)
expect '[[ "$comment" =~ ^\ *[│/─\\]\ *\ Finished!$ ]]' "row 22 is [$comment]"
expect '[ "${comment%%Finished!}" != "$comment" ] && [ ${#comment} -eq 15 ]' \
  "Finished! does not start in column 7: [$comment]"
expect '[[ "$(row 20)" =~ ^Time\ Process\ Started:\ [0-9:.]{11}\ {10}Current\ Process\ Time:\ [0-9:.]{11}$ ]]' \
  "row 20 is [$(row 20)]"
expect_row 23 "EXIT=0"

# FAST mode, and a locale that is not UTF-8: the glyphs become ASCII.
printf 'PRINT "hi"\r\n' >"$WORK/fast.bas"
TEST_LANG=C start "$QUILLO '*fast.bas' /XL /CPR"
wait_for "EXIT="
expect_row 6 "Line handling       : Compressed           Hard TAB space width: 1"
expect_row 8 "BASIC Keywords case : Skipped - FAST mode! Position of Labels  : 0"
expect_row 11 "Unassigned variables: Skipped - FAST mode! Generate Cross Ref? : No"
comment=$(row 22)
expect '[[ "$comment" =~ ^\ *[-/|\\]\ *\ Finished!$ ]]' "row 22 without UTF-8 is [$comment]"

# A missing file is reported under the title.
start "$QUILLO nothere"
wait_for "EXIT="
expect_row 5 "NOTHERE.BAS was not found."
expect_row 6 "EXIT=1"
finish
