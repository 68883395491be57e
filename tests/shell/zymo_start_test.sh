#!/usr/bin/env bash
# The real program's start: what --version says, how --help and --version end
# when their output cannot be written, and the lock on ZYMO.LCK, which must
# never let a second copy in because it could not be taken.
#
#   zymo_start_test.sh ZYMO VERSION CASE    CASE: output, unlockable, nolock
# VERSION is the project's version number as CMake has it.
set -euo pipefail

zymo=$(realpath "$1")
version=$2
case_name=$3
source "$(dirname "$0")/../tmux_lib.sh"

data="$work/data"
mkdir -p "$data"
refusal() {
  echo "ZYMO cannot lock $data/ZYMO.LCK ($1); a second copy could overwrite this one's work." \
    "Start with --no-lock only if you are sure no other copy uses this directory."
}
# run ARGS...: zymo without a terminal; sets $status and $message (stderr).
run() {
  set +e
  message=$("$@" </dev/null 2>&1 >/dev/null)
  status=$?
  set -e
}

case $case_name in
  output)
    first=$(ZYMO_DATA="$data" "$zymo" --version | head -n 1)
    [ "$first" = "zymo $version" ] || fail "--version begins '$first'"
    # A full device is a failure with its reason, as GNU tools report it.
    for option in --help --version -hV; do
      set +e
      ZYMO_DATA="$data" "$zymo" $option >/dev/full 2>"$work/err"
      status=$?
      set -e
      [ "$status" -eq 1 ] || fail "$option into /dev/full: exit status $status"
      [ "$(cat "$work/err")" = "zymo: write error: No space left on device" ] ||
        fail "$option into /dev/full: $(cat "$work/err")"
    done
    ;;
  unlockable)
    # Refused before anything is made, the lock file named with the reason.
    echo "mash at 152 F" >"$work/notes.txt"
    for kind in link dangling directory; do
      rm -rf "$data/ZYMO.LCK"
      case $kind in
        link) ln -s "$work/notes.txt" "$data/ZYMO.LCK" ;;
        dangling) ln -s "$work/nowhere" "$data/ZYMO.LCK" ;;
        directory) mkdir "$data/ZYMO.LCK" ;;
      esac
      reason="it is a symbolic link"
      [ "$kind" != directory ] || reason="Is a directory"
      run env ZYMO_DATA="$data" "$zymo"
      [ "$status" -eq 1 ] || fail "$kind: exit status $status ($message)"
      [ "$message" = "$(refusal "$reason")" ] || fail "$kind: $message"
      [ "$(ls "$data")" = ZYMO.LCK ] || fail "$kind: files made: $(ls "$data")"
    done
    [ "$(cat "$work/notes.txt")" = "mash at 152 F" ] || fail "the link was followed"
    [ ! -e "$work/nowhere" ] || fail "the dangling link was followed"
    ;;
  nolock)
    # --no-lock starts without the lock, and never through the link.
    echo "mash at 152 F" >"$work/notes.txt"
    ln -s "$work/notes.txt" "$data/ZYMO.LCK"
    start_pane
    start_zymo "ZYMO_DATA='$data' '$zymo' --no-lock"
    quit_zymo
    [ -f "$data/ZYMORCP.DBF" ] || fail "no tables made with --no-lock"
    [ -L "$data/ZYMO.LCK" ] && [ "$(cat "$work/notes.txt")" = "mash at 152 F" ] ||
      fail "the link was followed"
    # A copy that holds the lock keeps a --no-lock one out all the same.
    mkdir "$work/held"
    start_zymo "ZYMO_DATA='$work/held' '$zymo'"
    run env ZYMO_DATA="$work/held" "$zymo" --no-lock
    [ "$status" -eq 200 ] || fail "--no-lock beside a running copy: exit status $status ($message)"
    [[ "$message" == "ZYMO is already running on $work/held (process "* ]] || fail "message: $message"
    quit_zymo
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
