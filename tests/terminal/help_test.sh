#!/usr/bin/env bash
# The help pages on a terminal: page by page after a key, each prompt at its row, Esc
# ending at once with the page left standing.
source "$(dirname "$0")/lib.sh"

start "$QUILLO"
wait_for "Press any key to continue:"
expect_row 1 "Larkspur Basic Formatter Version 1.3"
expect_row 4 "Usage:  QUILLO [*]filespec[.ext] [switch]"
expect_row 22 "NOTE: Use /XXL or /XXN to skip formatting and generate a cross reference."
expect_row 24 "Press any key to continue:"
keys x
wait_for "When a + sign is used"
expect_row 1 "When a + sign is used it turns on that feature, when a - sign, is used it turns"
expect_row 19 "    /CNT[+|-] - Set continuing_ of long lines on or off."
expect_row 23 "Press any key to continue:"
expect_row 24 ""
keys Enter
wait_for "EXIT="
expect_row 1 "/KEY[U|L|C|N] - Change casing of keywords to (U)pper, (L)ower, (C)apitolized,"
expect_row 13 "        (See documentation for source code plug in commands!)"
expect_row 14 "EXIT=0"

start "$QUILLO help"
wait_for "Press any key to continue:"
keys Escape
wait_for "EXIT="
expect_row 4 "Usage:  QUILLO [*]filespec[.ext] [switch]"
expect_row 24 "Press any key to continue:"
expect_row 25 "EXIT=0"

# Arrow keys are no keys for the prompt.
start "$QUILLO /H"
wait_for "Press any key to continue:"
keys Up Down F5
sleep 0.3
expect_row 4 "Usage:  QUILLO [*]filespec[.ext] [switch]"
keys Space
wait_for "When a + sign is used"
keys Escape
wait_for "EXIT="
expect_row 24 "EXIT=0"
finish
