#!/usr/bin/env bash
# The real zymo in tmux at 80 x 25: Options > Import BeerJSON brings in two
# recipes another program wrote in gallons, pounds, ounces, hours, EBC and
# degrees Plato; F3 lists them and one opens with its text in ZYMO's units;
# Options > Export to BeerJSON writes them out, and the file validates
# against the standard's schema (the package beerjson_package.sh fetched).
#
#   beerjson_tmux_test.sh ZYMO SCHEMA_TEST PACKAGE
set -euo pipefail

zymo=$(realpath "$1")
schema_test=$2
package=$3
here=$(cd "$(dirname "$0")" && pwd)
case_name=beerjson
source "$here/../tmux_lib.sh"

choose_file() {
  wait_for "$1"
  keys C-a C-k
  text "$2"
  keys Enter
}

mkdir -p "$work/data"
cp "$here/beerjson_two_recipes.json" "$work/brews.JSON"
start_pane
start_zymo "ZYMO_DATA='$work/data' '$zymo'"

keys M-o j
choose_file "Import BeerJSON" "$work/brews.JSON"
wait_for "2 recipes added."
keys Enter
wait_gone "2 recipes added."

# By category: the sour without one, then the Weissbier.
keys F3
wait_for "Recipe Selection" "Hefeweizen" "Kettle Sour"
keys Down Enter
wait_for "Ferment at 64 F." "Batch: 18.93 L" "Boil: 90 min" "Efficiency: 72 %" \
  "6 lb 0.0 oz (2.72 kg) Wheat Malt, 2.0 SRM, 80 % yield, Grain" \
  "1.00 oz (28 g) Hallertau, 4.0 % alpha, 60 min, Boil, Pellet"
keys M-F3
wait_gone "Ferment at 64 F."

keys M-o t
choose_file "Export to BeerJSON" "$work/out"
wait_for "2 recipes written"
keys Enter
quit_zymo

[ -f "$work/out.json" ] || fail "no out.json: $(ls "$work")"
/usr/bin/python3 "$schema_test" --validate "$package" "$work/out.json" ||
  fail "the export is not valid BeerJSON"
/usr/bin/python3 - "$work/out.json" <<'PY' || fail "the export lost what the import read"
import json, sys
recipes = json.load(open(sys.argv[1], encoding="utf-8"))["beerjson"]["recipes"]
wheat = next(r for r in recipes if r["name"] == "Hefeweizen")
assert [r["name"] for r in recipes] == ["Hefeweizen", "Kettle Sour"], recipes
assert abs(wheat["batch_size"]["value"] - 18.93) < 0.005, wheat["batch_size"]
assert wheat["boil"]["boil_time"] == {"unit": "min", "value": 90}, wheat["boil"]
assert abs(wheat["original_gravity"]["value"] - 1.048) < 0.0005, wheat["original_gravity"]
assert wheat["ingredients"]["hop_additions"][0]["name"] == "Hallertau"
PY
echo "ok ($case_name)"
