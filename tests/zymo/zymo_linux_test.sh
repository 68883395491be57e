#!/usr/bin/env bash
# The program as a Linux user meets it, in a tmux pane of 80 x 25: the
# command line, where the data go, and how it copes with the terminal.
#
#   zymo_linux_test.sh ZYMO CASE      CASE: options, newdir, baddir, xdg
set -euo pipefail

zymo=$(realpath "$1")
case_name=$2
source "$(dirname "$0")/../tmux_lib.sh"

tables_in() {
  [ -f "$1/ZYMORCP.DBF" ] && [ -f "$1/ZYMOLOG.DBF" ] && [ -f "$1/ZYMOHOP.DBF" ] || fail "no tables in $1"
}

case $case_name in
  options)
    # --help and --version answer on standard output without taking the
    # screen; an unknown option is a usage error on standard error.
    start_pane
    keys "clear; ZYMO_DATA=rel '$zymo' --help >'$work/help'; echo HELP-\$?" Enter
    wait_for "HELP-0"
    for t in "Usage: zymo [--data-dir DIR] [--help] [--version]" ESCDELAY ZYMO_PRINTER COUNTRY \
      "Data directory of this run: $work/rel/"; do
      grep -qF -- "$t" "$work/help" || fail "--help without '$t': $(cat "$work/help")"
    done
    keys "clear; '$zymo' --version; echo VERSION-\$?" Enter
    wait_for "zymo 1." "VERSION-0"
    keys "clear; '$zymo' --bogus 2>'$work/err' >'$work/out'; echo BOGUS-\$?" Enter
    wait_for "BOGUS-2"
    [ ! -s "$work/out" ] || fail "usage error written to standard output"
    grep -qx "zymo: unrecognized option '--bogus'" "$work/err" || fail "stderr: $(cat "$work/err")"
    grep -qx "Usage: zymo .*" "$work/err" || fail "no usage line: $(cat "$work/err")"
    [ ! -e "$work/rel" ] || fail "--help created the data directory"
    expect_normal_terminal 0
    ;;
  newdir)
    # A data directory that does not exist is made, parents and all, by
    # --data-dir as by ZYMO_DATA.
    start_pane
    start_zymo "ZYMO_DATA='$work/ignored' '$zymo' --data-dir '$work/a/b/c'"
    quit_zymo
    tables_in "$work/a/b/c"
    [ ! -e "$work/ignored" ] || fail "ZYMO_DATA used in spite of --data-dir"
    start_zymo "ZYMO_DATA='$work/x/y' '$zymo'"
    quit_zymo
    tables_in "$work/x/y"
    ;;
  baddir)
    # One that cannot be made is named in one line, the screen never taken.
    touch "$work/file"
    start_pane
    keys "clear; ZYMO_DATA='$work/file/data' '$zymo' 2>'$work/err'" Enter
    expect_normal_terminal 1
    [ "$(cat "$work/err")" = "zymo: cannot create the data directory $work/file/data: Not a directory" ] ||
      fail "stderr: $(cat "$work/err")"
    ;;
  xdg)
    # Without ZYMO_DATA and without tables beside the program the data go to
    # $XDG_DATA_HOME/zymo, else ~/.local/share/zymo.
    mkdir -p "$work/bin"
    cp "$zymo" "$work/bin/zymo"
    start_pane
    start_zymo "env -u ZYMO_DATA XDG_DATA_HOME='$work/xdg' '$work/bin/zymo'"
    quit_zymo
    tables_in "$work/xdg/zymo"
    start_zymo "env -u ZYMO_DATA -u XDG_DATA_HOME HOME='$work/home' '$work/bin/zymo'"
    quit_zymo
    tables_in "$work/home/.local/share/zymo"
    [ ! -e "$work/bin/ZYMORCP.DBF" ] || fail "tables written beside the program"
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
