#!/usr/bin/env bash
# The recipe book in a real terminal: the real zymo in a tmux pane of 80 x 25.
# A recipe is typed, saved with its details, found again with F3 after a
# restart, deleted, and is then gone from the list. Every wait polls the
# screen until the text shows (or TIMEOUT seconds pass).
#
#   recipes_tmux_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
TIMEOUT=${TIMEOUT:-15}
work=$(mktemp -d)
socket="zymo-recipes-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT

screen() { tm capture-pane -p -t main; }
fail() {
  echo "FAIL: $*" >&2
  screen >&2 || true
  exit 1
}
wait_for() {
  local deadline=$((SECONDS + TIMEOUT))
  until screen | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "timed out waiting for: $1"
    sleep 0.05
  done
}
wait_gone() {
  local deadline=$((SECONDS + TIMEOUT))
  while screen | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "timed out waiting for '$1' to go"
    sleep 0.05
  done
}
keys() { tm send-keys -t main "$@"; }
text() { tm send-keys -t main -l "$1"; }

start_zymo() {
  keys "ZYMO_DATA='$work/data' ZYMO_PRINTER='$work/printed' '$zymo'" Enter
  wait_for "A Brewer's cookbook and log program"
  keys Enter
  wait_gone "A Brewer's cookbook and log program"
  wait_for "F10 Menu"
}
quit_zymo() {
  keys M-x
  keys "echo STATUS-\$?" Enter
  wait_for "STATUS-0"
}

mkdir -p "$work/data"
tm new-session -d -x 80 -y 25 -s main -c "$work" "env PS1='$ ' TERM=tmux-256color /bin/sh"
wait_for '$'

start_zymo
keys M-n
wait_for "Untitled"
text "Tmux Test Ale"
keys Enter
text "OG 1.050 FG 1.010"
keys F2
wait_for "ZYMO Recipe Details"
wait_for "1.050"
keys Tab
text "Ale"
keys Enter
wait_gone "ZYMO Recipe Details"
# The window now carries the recipe's name as its title.
wait_for " Tmux Test Ale "
wait_gone "Untitled"
quit_zymo
[ -s "$work/data/ZYMORCP.DBF" ] || fail "no recipe table"

start_zymo
keys F3
wait_for "Recipe Selection"
wait_for "Ale              Tmux Test Ale"
keys Enter
wait_for "OG 1.050 FG 1.010"
keys M-f d
wait_for "Tmux Test Ale to be deleted."
keys Enter
wait_gone "OG 1.050 FG 1.010"
# With no recipe left, F3 opens a new recipe window at once.
keys F3
wait_for "Untitled"
screen | grep -qF "Recipe Selection" && fail "the deleted recipe is still listed"
quit_zymo
echo "ok"
