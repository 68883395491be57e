#!/usr/bin/env bash
# A paragraph longer than a memo line in a real terminal: the real zymo in a
# tmux pane of 80 x 25. It is typed into a new recipe and saved without a
# word from the program, stored in pieces joined by soft line ends, and after
# a restart it opens whole, wrapped on the screen.
#
#   long_paragraph_tmux_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
source "$(dirname "$0")/../tmux_lib.sh"

start_book() { start_zymo "ZYMO_DATA='$work/data' '$zymo'"; }

# 61 words of 4 letters: 304 characters, more than a memo line holds.
words=$(printf 'w%03d ' $(seq 1 61))
paragraph=${words% }

mkdir -p "$work/data"
start_pane

start_book
keys M-n
wait_for "Untitled"
text "Long Paragraph Ale"
keys Enter
text "$paragraph"
wait_for "w061"
keys F2
wait_for "ZYMO Recipe Details"
keys Tab
text "Ale"
keys Enter
wait_gone "ZYMO Recipe Details"
wait_for " Long Paragraph Ale "
screen | grep -qF "cannot be stored" && fail "the save refused the text"
screen | grep -qF "Please break" && fail "the save refused the long line"
quit_zymo
# Stored in pieces: the soft line end 0x8D LF is in the memo file.
LC_ALL=C grep -q $'\x8d' "$work/data/ZYMORCP.DBT" || fail "no soft line end in ZYMORCP.DBT"

start_book
keys F3
wait_for "Recipe Selection" "Long Paragraph Ale"
keys Enter
wait_for "w001" "w061"
# Every word, in order, on rows of their own width: one line, wrapped.
[ "$(screen | grep -o 'w[0-9][0-9][0-9]' | tr '\n' ' ')" = "$words" ] ||
  fail "the paragraph did not come back whole"
[ "$(screen | grep -c 'w[0-9][0-9][0-9]')" -ge 4 ] || fail "the paragraph is not wrapped"
quit_zymo
echo "ok"
