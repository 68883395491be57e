#!/usr/bin/env bash
# The brewing log in the real program, in a tmux pane of 80 x 25: a recipe is
# saved, Alt+L opens its log entry, dates, gravities and notes are typed and
# saved with F2, beer labels go to the printer file; after a restart File >
# Open Log lists the entry and opens it as it was saved.
#
#   log_tmux_test.sh ZYMO
set -euo pipefail

program=$(realpath "$1")
TIMEOUT=${TIMEOUT:-10}
work=$(mktemp -d)
socket="zymo-log-$$"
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
  echo "--- screen ---" >&2
  screen >&2 || true
  exit 1
}
wait_for() {
  local deadline=$((SECONDS + TIMEOUT)) shown t ok
  while :; do
    shown=$(screen)
    ok=1
    for t in "$@"; do
      grep -qF -- "$t" <<<"$shown" || { ok=0; break; }
    done
    ((ok)) && return 0
    ((SECONDS < deadline)) || fail "timed out waiting for: $*"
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
keys() {
  tm send-keys -t main "$@"
  sleep 0.15
}
start() {
  tm new-session -d -s main -x 80 -y 25 \
    "env TERM=xterm-256color ZYMO_DATA=$work/ ZYMO_PRINTER=$work/printed.txt $program; sleep 30"
  wait_for "About"
  keys Enter
  wait_gone "About"
}
quit() {
  keys M-x
  local deadline=$((SECONDS + TIMEOUT))
  while pgrep -f "ZYMO_DATA=$work/" >/dev/null 2>&1 && ((SECONDS < deadline)); do sleep 0.05; done
  tm kill-server 2>/dev/null || true
}

start
keys M-n
wait_for "Untitled"
keys -l "Pale Ale"
keys Enter
keys -l "OG 1.048 FG 1.012"
keys Enter F2
wait_for "Recipe Name"
keys Enter
wait_for "Pale Ale"
keys M-l
wait_for "Log Details" "Recipe Name: Pale Ale"
keys -l "05011992"
keys Tab
keys -l "1.048"
keys Tab
keys -l "05151992"
keys Tab
keys -l "1.012"
keys Tab Tab
keys -l "Clear and bright"
keys F2
wait_for "Log Entry has been saved"
keys Enter
wait_gone "Log Entry has been saved"

# Tools > Print Beer Labels, through the menu bar: the File menu, then four
# menus to the right.
keys M-f Right Right Right Right
wait_for "Print Beer Labels"
keys p
wait_for "Print Beer Label" "Number of Labels"
# The recipe was saved without a batch size: the count is typed.
keys Tab Tab Tab Tab Tab Tab
keys -l "48"
keys Enter
wait_gone "Number of Labels"
[ -f "$work/printed.txt" ] || fail "no labels were printed"
grep -q "Batch 1   SG 1.048 FG 1.012" "$work/printed.txt" || fail "labels: $(head -5 "$work/printed.txt")"
[ "$(grep -c "Pale Ale" "$work/printed.txt")" = 48 ] || fail "expected 48 labels"

quit
start
keys M-f
wait_for "Open Log"
keys l
wait_for "Log Selection" "05/01/1992  Pale Ale"
keys Enter
wait_for "Log Details" "Recipe Name: Pale Ale" "05/01/1992" "05/15/1992" "1.048" "1.012" \
  "Clear and bright"
echo "PASS"
