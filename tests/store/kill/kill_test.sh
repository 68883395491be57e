#!/usr/bin/env bash
# Kills the store driver with SIGKILL at random moments while it saves and
# while it packs, restarts on the same directory and checks every table,
# every index and every committed record (outside CI: it takes a while).
#
#   kill_test.sh BUILD_DIR [KILLS_PER_MODE]     (default 200)
set -euo pipefail
driver="$1/tests/store/kill/store_kill_driver"
kills=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
inpack=0
for mode in save pack; do
  rm -rf "$work/data" "$work/committed.txt"
  mkdir -p "$work/data"
  for ((i = 1; i <= kills; i++)); do
    "$driver" "$work/data" "$mode" >/dev/null 2>&1 &
    pid=$!
    if [ "$mode" = pack ]; then
      # Once the pack has begun, 0 to 150 ms into it.
      for ((w = 0; w < 2500; w++)); do
        [ "$(tail -n 1 "$work/committed.txt" 2>/dev/null)" = "P 1" ] && break
        sleep 0.002
      done
      sleep "0.$(printf '%03d' $((RANDOM % 151)))"
    else
      # Between 5 and 600 ms in: start-up, or any moment of a save.
      sleep "0.$(printf '%03d' $((RANDOM % 596 + 5)))"
    fi
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$(tail -n 1 "$work/committed.txt" 2>/dev/null)" = "P 1" ] && inpack=$((inpack + 1))
    if ! out=$("$driver" "$work/data" check 2>&1); then
      faults=$((faults + 1))
      echo "kill $i ($mode): $out"
    fi
  done
  recipes=$(grep -c '^R' "$work/committed.txt" || true)
  echo "$mode: $kills kills, $recipes recipes committed, faults so far: $faults"
done
echo "kills: $((2 * kills)) ($inpack inside Pack), damaged states after restart: $faults"
[ "$faults" -eq 0 ]
