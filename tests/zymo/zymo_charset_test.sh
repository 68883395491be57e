#!/usr/bin/env bash
# Text files and typed characters in the locale's character set, in a tmux
# pane of 80 x 25. A UTF-8 text file opened with Open File and written back
# with Save to File; the file's bytes are checked, not only the screen.
#
#   zymo_charset_test.sh ZYMO CASE      CASE: utf8, latin1, langc
#
# latin1 makes its own ISO-8859-1 locale in the scratch directory (localedef
# and the sources of the locales package, no root); exit 77 (skipped) where
# the machine has no sources.
set -euo pipefail

zymo=$(realpath "$1")
case_name=$2
source "$(dirname "$0")/../tmux_lib.sh"

# The file's bytes in hex.
hex_of() { od -An -tx1 "$1" | tr -d ' \n'; }
# Until FILE holds the bytes HEX (a save goes to disk after the keys).
wait_bytes() {
  local deadline=$((SECONDS + TIMEOUT))
  until [ -f "$1" ] && [ "$(hex_of "$1")" = "$2" ]; do
    ((SECONDS < deadline)) || fail "$1 holds $(hex_of "$1" 2>/dev/null), not $2"
    sleep 0.05
  done
}
# File > Open File of PATH (the name field takes the whole path).
open_file() {
  keys M-f o
  wait_for "Open file"
  text "$1"
  keys Enter
  wait_for "$(basename "$1")"
  wait_gone "Open file"
}
save_to_file() { keys M-f f; }
# The opened text is a recipe the book has not stored: Exit asks, No.
quit_unstored() {
  keys M-x
  wait_for "Save untitled file?"
  keys n
  expect_normal_terminal 0
}

mkdir -p "$work/data"
# "Biere" with e grave, as a Linux editor writes it.
printf 'Bi\xc3\xa8re\n' >"$work/beer.txt"
original=$(hex_of "$work/beer.txt")

case $case_name in
  utf8)
    # Read as UTF-8 and shown as such; a typed e acute goes in; the file
    # goes back as UTF-8 with the LF line end it had, the old one kept as
    # .BAK.
    start_pane
    start_zymo "LANG=C.UTF-8 LC_ALL=C.UTF-8 ZYMO_DATA='$work/data' '$zymo'"
    open_file "$work/beer.txt"
    wait_for $'\u2551Bi\u00e8re'
    text $'\u00e9'
    wait_for $'\u2551\u00e9Bi\u00e8re'
    save_to_file
    wait_bytes "$work/beer.txt" c3a94269c3a872650a
    [ "$(hex_of "$work/beer.BAK")" = "$original" ] || fail "backup: $(hex_of "$work/beer.BAK")"
    quit_unstored
    ;;
  latin1)
    # A Latin-1 console: e acute is typed as the one byte E9 and the currency
    # sign (A4) has no PC form: '?' and the status line says so. Saved in
    # the PC set, since the locale is not UTF-8. (tmux shows a pane's output
    # as UTF-8, so the Latin-1 screen is judged by the file alone.)
    if [ ! -d /usr/share/i18n/locales ] || [ ! -f /usr/share/i18n/charmaps/ISO-8859-1.gz ]; then
      echo "SKIPPED (latin1): no locale sources on this machine (the locales package)"
      exit 77
    fi
    # Status 1 is warnings only; the locale is there or not.
    mkdir -p "$work/locale"
    localedef -i fr_FR -f ISO-8859-1 "$work/locale/fr_FR.ISO-8859-1" >"$work/localedef" 2>&1 || true
    [ -f "$work/locale/fr_FR.ISO-8859-1/LC_CTYPE" ] ||
      fail "localedef could not make fr_FR.ISO-8859-1: $(cat "$work/localedef")"
    start_pane
    start_zymo "LOCPATH='$work/locale' LANG=fr_FR.ISO-8859-1 LC_ALL=fr_FR.ISO-8859-1" \
      "ZYMO_DATA='$work/data' '$zymo'"
    open_file "$work/beer.txt"
    keys -H e9 a4
    wait_for "Characters outside the PC character set were replaced by ?"
    save_to_file
    wait_bytes "$work/beer.txt" 823f42698a72650a
    quit_unstored
    ;;
  langc)
    # LANG=C knows ASCII alone: the UTF-8 file still opens as UTF-8, typed
    # UTF-8 is still read (the terminal behind C mostly sends it), the
    # screen shows '?' for what ASCII lacks, and the file is saved in the
    # PC set.
    start_pane
    start_zymo "LANG=C LC_ALL=C ZYMO_DATA='$work/data' '$zymo'"
    open_file "$work/beer.txt"
    wait_for "xBi?re"
    text $'\u00e9'
    wait_for "x?Bi?re"
    screen | grep -qF "Characters outside" && fail "e acute taken for a character without a PC form"
    save_to_file
    wait_bytes "$work/beer.txt" 8242698a72650a
    quit_unstored
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
