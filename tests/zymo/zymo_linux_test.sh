#!/usr/bin/env bash
# The program as a Linux user meets it, in a tmux pane of 80 x 25: the
# command line, where the data go, and how it copes with the terminal.
#
#   zymo_linux_test.sh ZYMO CASE      CASE: options, newdir, baddir, xdg, small,
#                                           paste, emoji, langc, large, dumb, backup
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
    for t in "Usage: zymo [--data-dir DIR] [--backup FILE] [--help] [--version]" --backup ESCDELAY ZYMO_PRINTER COUNTRY \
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
    # Without a terminal on either side it says so, and writes nothing else.
    keys "clear; ZYMO_DATA='$work/d' '$zymo' </dev/null 2>'$work/err'; echo NOIN-\$?" Enter
    wait_for "NOIN-1"
    keys "clear; ZYMO_DATA='$work/d' '$zymo' >'$work/out' 2>'$work/err2'; echo NOOUT-\$?" Enter
    wait_for "NOOUT-1"
    [ ! -s "$work/out" ] || fail "written to a file in place of a terminal: $(od -c "$work/out" | head -3)"
    for f in err err2; do
      grep -qx "zymo: standard input and output must be a terminal" "$work/$f" ||
        fail "no terminal: $(cat "$work/$f")"
    done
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
  backup)
    # --backup is refused while a copy runs on the book, then writes one tar
    # archive that tar puts back whole into an empty directory.
    start_pane
    start_zymo "ZYMO_DATA='$work/book' '$zymo'"
    status=0
    ZYMO_DATA="$work/book" "$zymo" --backup "$work/book.tar" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" = 200 ] || fail "backup while running: status $status, $(cat "$work/err")"
    grep -q "ZYMO is already running on" "$work/err" || fail "no refusal: $(cat "$work/err")"
    [ ! -e "$work/book.tar" ] || fail "an archive was written while a copy ran"
    quit_zymo
    ZYMO_DATA="$work/book" "$zymo" --backup "$work/book.tar" >"$work/out" 2>"$work/err" ||
      fail "backup failed: $(cat "$work/err")"
    grep -q "^Backed up the book in $work/book/ to $work/book.tar: [0-9]* files" "$work/out" ||
      fail "no summary: $(cat "$work/out")"
    mkdir "$work/restored"
    tar -xf "$work/book.tar" -C "$work/restored"
    tables_in "$work/restored"
    for f in "$work/restored"/*; do
      cmp -s "$f" "$work/book/$(basename "$f")" || fail "$(basename "$f") differs after the restore"
    done
    [ ! -e "$work/restored/ZYMO.LCK" ] || fail "the lock went into the archive"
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
  small)
    # Below 80 x 25 a notice takes the screen's place; grown again, the
    # screen comes back as it was.
    mkdir -p "$work/data"
    start_pane
    keys "ZYMO_DATA='$work/data' '$zymo'" Enter
    wait_for "A Brewer's cookbook and log program"
    tm resize-window -t main -x 60 -y 20
    wait_for "ZYMO needs a terminal of at least 80 x 25 (now 60 x 20)."
    wait_gone "A Brewer's cookbook and log program"
    tm resize-window -t main -x 80 -y 25
    wait_for "A Brewer's cookbook and log program" "F10 Menu"
    wait_gone "ZYMO needs a terminal"
    keys Enter
    wait_gone "A Brewer's cookbook and log program"
    quit_zymo
    ;;
  paste)
    # Three pasted lines keep their own indentation: the editor adds none.
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' '$zymo'"
    keys M-n
    wait_for "Untitled"
    text "    Hops:"
    keys Enter
    tm set-buffer -b recipe $'  Cascade 1 oz\n      60 min\nSaaz'
    tm paste-buffer -p -b recipe -t main
    wait_for "Saaz"
    shown=$(screen)
    grep -qF $'\u2551    Hops:' <<<"$shown" && grep -qF $'\u2551      Cascade 1 oz' <<<"$shown" &&
      grep -qF $'\u2551      60 min' <<<"$shown" && grep -qF $'\u2551Saaz' <<<"$shown" ||
      fail "pasted lines changed"
    keys M-x
    wait_for "Save untitled file?"
    keys n
    expect_normal_terminal 0
    ;;
  emoji)
    # A character outside the PC character set is a '?', and the status
    # line says so once.
    mkdir -p "$work/data"
    start_pane
    start_zymo "ZYMO_DATA='$work/data' '$zymo'"
    keys M-n
    wait_for "Untitled"
    text $'Stout \U0001F37A!'
    wait_for "Stout ?!" "Characters outside the PC character set were replaced by ?"
    text " ok"
    wait_for "Stout ?! ok" "F10 Menu"
    wait_gone "Characters outside the PC character set"
    text $'\u2713'
    wait_for "Stout ?! ok?"
    sleep 0.2
    screen | grep -qF "Characters outside" && fail "the note came twice"
    keys M-x
    wait_for "Save untitled file?"
    keys n
    expect_normal_terminal 0
    ;;
  langc)
    # A C locale cannot show box drawing in UTF-8: frames come from the
    # terminal's line-drawing set (tmux shows its letters), text is ASCII.
    mkdir -p "$work/data"
    start_pane
    keys "LANG=C LC_ALL=C ZYMO_DATA='$work/data' '$zymo'" Enter
    wait_for "qqq About qqq" "x   A Brewer's cookbook and log program    x"
    screen | grep -q $'\u2550\|\u2551\|\u2591\|\u2592' && fail "UTF-8 box drawing under LANG=C"
    keys Enter
    wait_gone "A Brewer's cookbook and log program"
    quit_zymo
    ;;
  large)
    # On a larger terminal a new recipe window takes the whole desktop (its
    # lower right corner is the size grip).
    mkdir -p "$work/data"
    start_pane
    tm resize-window -t main -x 132 -y 43
    start_zymo "ZYMO_DATA='$work/data' '$zymo'"
    keys M-n
    wait_for "Untitled"
    size=$(screen | /usr/bin/python3 -c 'import sys
rows = sys.stdin.read().split("\n")
print(len(rows[1].rstrip()), rows[1][0], rows[1].rstrip()[-1], rows[41][0], rows[41].rstrip()[-1])')
    [ "$size" = $'132 \u2554 \u2557 \u255a \u2518' ] || fail "recipe window frame: $size"
    quit_zymo
    ;;
  dumb)
    # A terminal that cannot place the cursor is refused with a message.
    mkdir -p "$work/data"
    start_pane
    keys "clear; TERM=dumb ZYMO_DATA='$work/data' '$zymo'" Enter
    wait_for "zymo: the terminal type dumb cannot place the cursor"
    expect_normal_terminal 1
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
