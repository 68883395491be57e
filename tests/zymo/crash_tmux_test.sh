#!/usr/bin/env bash
# The real zymo in tmux (80 x 25) against what a real machine does to it:
# stop signals in the middle of its work, a second copy on the same data,
# a full disk. After each, store_check looks at the tables as they were left.
#
#   crash_tmux_test.sh ZYMO STORE_CHECK CASE
#     CASE: sigterm_save, sigterm_import, sighup_rescue, second_copy, disk_full
# Exit 77 (skipped) when the case needs what this machine does not give
# (disk_full mounts a small tmpfs, which needs root).
set -euo pipefail

zymo=$(realpath "$1")
store_check=$(realpath "$2")
case_name=$3
source "$(dirname "$0")/../tmux_lib.sh"

data="$work/data"
mkdir -p "$data"

# Closes the information boxes a start shows after its about box: the
# rescue notice when an earlier stop left files, then what the start
# repaired after a kill. Each box replaces the one before in one redraw.
close_start_boxes() {
  local shown deadline
  while shown=$(screen) && grep -qF " Information " <<<"$shown"; do
    keys Enter
    deadline=$((SECONDS + TIMEOUT))
    while [ "$(screen)" = "$shown" ]; do
      ((SECONDS < deadline)) || fail "an information box did not close"
      sleep 0.05
    done
  done
}
# Starts zymo on $data and closes the about box and what follows it.
start_zymo() {
  keys "ZYMO_DATA='$data' '$zymo'" Enter
  wait_for "A Brewer's cookbook and log program"
  keys Enter
  wait_gone "A Brewer's cookbook and log program"
  close_start_boxes
  wait_for "F10 Menu"
}
# The zymo the pane's shell runs (other tests may run their own copies);
# none is a failure here, not an empty pid for kill to stumble on.
zymo_pid() { pgrep -n -P "$(tm display -p -t main '#{pane_pid}')" || fail "no program runs in the pane"; }
# Until process $1 has ended: keys sent before would reach it, not the shell.
wait_exit() {
  local deadline=$((SECONDS + TIMEOUT))
  while kill -0 "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "process $1 did not end"
    sleep 0.02
  done
}
check_store() {
  "$store_check" "$data" >"$work/check.out" || fail "store_check: $(cat "$work/check.out")"
}
# Recipes in the table whose name is $1 (the blank record has none).
stored() { grep -aoF -- "$1" "$data/ZYMORCP.DBF" | wc -l; }
rescued() { cat "$data"/RESCUE*.TXT 2>/dev/null | grep -acF -- "$1" || true; }

case $case_name in
  sigterm_save)
    # SIGTERM at a spread of moments around a save: before, during and after
    # the record and index writes. Each time the save either happened once or
    # its text waits in a rescue file, and the tables are whole.
    start_pane
    delays=(0 0 0.002 0.005 0.01 0.02 0.03 0.05 0.08 0.12)
    for i in "${!delays[@]}"; do
      start_zymo
      keys M-n
      text "Brew number $i"
      wait_for "Brew number $i"
      keys F2
      wait_for "ZYMO Recipe Details"
      pid=$(zymo_pid)
      keys Enter
      sleep "${delays[$i]}"
      kill -TERM "$pid"
      wait_exit "$pid"
      expect_normal_terminal 143
      check_store
      n=$(stored "Brew number $i")
      r=$(rescued "Brew number $i")
      [ $((n + r)) -eq 1 ] || fail "brew $i: $n stored, $r rescued"
    done
    # A save after all of them takes a fresh identifier.
    start_zymo
    keys M-n
    text "Brew after the stops"
    keys F2
    wait_for "ZYMO Recipe Details"
    keys Enter
    wait_gone "ZYMO Recipe Details"
    keys M-x
    expect_normal_terminal 0
    check_store
    [ "$(stored "Brew after the stops")" -eq 1 ] || fail "last save missing"
    echo "$(grep ZYMORCP "$work/check.out"); $(ls "$data" | grep -c RESCUE) rescue files"
    ;;
  sigterm_import)
    # A long import stops between two recipes: those before are stored with
    # their texts and indexes, the rest stays in the file for a later import.
    count=300
    for ((i = 1; i <= count; i++)); do
      printf 'DImported brew %04d,Ale,5.0,4,All grain,1.048,1.012\r\nMMash at 152 F.\r\nMBoil %d minutes.\r\n' "$i" "$i"
    done >"$work/many.zex"
    start_pane
    start_zymo
    import() {
      keys M-o i
      wait_for "*.ZEX"
      keys C-a C-k
      text "$work/many.zex"
      keys Enter
    }
    pid=$(zymo_pid)
    import
    wait_for "Importing files from"
    kill -TERM "$pid"
    wait_exit "$pid"
    expect_normal_terminal 143
    check_store
    first=$(stored "Imported brew")
    ((first < count)) || fail "the import ran to its end ($first recipes) despite the signal"
    # The rest comes in with a second import; nothing twice.
    start_zymo
    import
    # Hundreds of committed appends: a loaded machine needs its time.
    TIMEOUT=120 wait_for "$((count - first)) recipes added"
    keys Enter
    wait_gone "recipes added"
    keys M-x
    expect_normal_terminal 0
    check_store
    [ "$(stored "Imported brew")" -eq "$count" ] || fail "$(stored "Imported brew") recipes after both imports"
    grep -q "ZYMORCP $((count + 1)) records, ids 1..$count" "$work/check.out" ||
      fail "identifiers: $(cat "$work/check.out")"
    echo "stopped after $first of $count recipes"
    ;;
  sighup_rescue)
    # A dropped connection: the unsaved recipe text and log notes are kept in
    # rescue files, which the next start names.
    start_pane
    start_zymo
    keys M-n
    text "Stored ale"
    keys F2
    wait_for "ZYMO Recipe Details"
    keys Enter
    wait_gone "ZYMO Recipe Details"
    keys M-n
    text "Unsaved stout"
    keys Enter
    text "Second line"
    wait_for "Second line"
    pid=$(zymo_pid)
    kill -HUP "$pid"
    wait_exit "$pid"
    expect_normal_terminal 129
    check_store
    [ -f "$data/RESCUE01.TXT" ] || fail "no rescue file: $(ls "$data")"
    printf 'Unsaved stout\r\nSecond line\r\n' | cmp - "$data/RESCUE01.TXT" ||
      fail "rescue file: $(cat -A "$data/RESCUE01.TXT")"
    [ ! -e "$data/RESCUE02.TXT" ] || fail "the saved recipe was rescued too"
    keys "ZYMO_DATA='$data' '$zymo'" Enter
    wait_for "A Brewer's cookbook and log program"
    keys Enter
    wait_for "An unsaved text was kept in the" "RESCUE01.TXT, the recipe Unsaved"
    keys Enter
    wait_gone "RESCUE01.TXT"
    keys M-x
    expect_normal_terminal 0
    ;;
  second_copy)
    # A second copy on the same data is refused before it opens anything.
    start_pane
    start_zymo
    keys M-n
    text "First copy's brew"
    keys F2
    wait_for "ZYMO Recipe Details"
    keys Enter
    wait_gone "ZYMO Recipe Details"
    pid=$(zymo_pid)
    snapshot() { (cd "$data" && for f in *; do echo "$f $(stat -c '%s %Y.%y' "$f") $(sha256sum <"$f")"; done); }
    before=$(snapshot)
    set +e
    message=$(ZYMO_DATA="$data" "$zymo" </dev/null 2>&1 >/dev/null)
    status=$?
    set -e
    [ "$status" -eq 200 ] || fail "second copy exit status $status ($message)"
    [ "$message" = "ZYMO is already running on $data (process $pid)." ] || fail "message: $message"
    [ "$(snapshot)" = "$before" ] || fail "the second copy touched a file: $(diff <(echo "$before") <(snapshot))"
    keys M-x
    expect_normal_terminal 0
    # A copy killed outright leaves its lock file, never its lock.
    start_zymo
    pid=$(zymo_pid)
    kill -KILL "$pid"
    wait_exit "$pid"
    # Nobody gave the terminal back: the shell gets it in raw mode.
    keys C-j "stty sane; printf '\\033[?1006l\\033[?1002l\\033[?1000l\\033[?1049l'; clear" C-j
    wait_gone "F10 Menu"
    start_zymo
    keys M-x
    expect_normal_terminal 0
    check_store
    ;;
  disk_full)
    [ "$(id -u)" -eq 0 ] || { echo "skipped: mounting a tmpfs needs root"; exit 77; }
    mount -t tmpfs -o size=256k zymo-full "$data" 2>/dev/null || { echo "skipped: no tmpfs"; exit 77; }
    trap 'umount "$data" 2>/dev/null || true; cleanup' EXIT
    start_pane
    start_zymo
    keys M-x
    expect_normal_terminal 0
    # Everything but a few hundred bytes taken.
    dd if=/dev/zero of="$data/filler" bs=1k count=2048 2>/dev/null || true
    start_zymo
    keys M-n
    for ((i = 0; i < 12; i++)); do
      text "A long line of the recipe that fills a memo block or two, line $i"
      keys Enter
    done
    keys F2
    wait_for "ZYMO Recipe Details"
    keys Enter
    wait_for "Error #" "(Disk full)"
    keys Enter
    wait_gone "Error #"
    wait_for "line 11"
    keys M-x
    wait_for "Save untitled file?"
    keys n
    expect_normal_terminal 0
    # The check itself writes (a Replace): it needs the room back first.
    rm -f "$data/filler"
    check_store
    start_zymo
    keys M-n
    text "Saved once there is room"
    keys F2
    wait_for "ZYMO Recipe Details"
    keys Enter
    wait_gone "ZYMO Recipe Details"
    keys M-x
    expect_normal_terminal 0
    check_store
    [ "$(stored "Saved once there is room")" -eq 1 ] || fail "recipe not saved after freeing space"
    ;;
  *) fail "unknown case" ;;
esac
echo "ok ($case_name)"
