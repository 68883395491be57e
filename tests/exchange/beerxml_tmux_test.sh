#!/usr/bin/env bash
# The real zymo in tmux at 80 x 25: Options > Import BeerXML brings in three
# recipes another program wrote, F3 lists them and one opens with its text;
# Options > Export to BeerXML writes them out, and brewtarget reads that file
# back.
#
#   beerxml_tmux_test.sh ZYMO
set -euo pipefail

zymo=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
case_name=beerxml
source "$here/../tmux_lib.sh"

choose_file() {
  wait_for "$1"
  keys C-a C-k
  text "$2"
  keys Enter
}

mkdir -p "$work/data"
cp "$here/fixtures/three_recipes.xml" "$work/brews.XML"
start_pane
start_zymo "ZYMO_DATA='$work/data' '$zymo'"

keys M-o b
choose_file "Import BeerXML" "$work/brews.XML"
wait_for "3 recipes added."
keys Enter
wait_gone "3 recipes added."

# By category: Cider, IPA, Oktoberfest; the third opens with its text.
keys F3
wait_for "Recipe Selection" "House Cider" "Session IPA" $'M\xc3\xa4rzen'
keys Down Down Enter
wait_for "Decoction mash." "Lager six weeks."
keys M-F3
wait_gone "Decoction mash."

keys M-o e
choose_file "Export To" "$work/out"
wait_for "3 recipes written"
keys Enter
quit_zymo

[ -f "$work/out.xml" ] || fail "no out.xml: $(ls "$work")"
# scripts/packages installs the peers: without them this check fails, never passes quietly.
command -v brewtarget >/dev/null && command -v sqlite3 >/dev/null ||
  fail "brewtarget and sqlite3 are needed to read the export back"
{
  cat >"$work/expected.json" <<'JSON'
[
 {"name": "House Cider", "type": "Partial Mash", "batch_l": 3.785411784, "og": 1.050, "fg": 0.998,
  "notes": "Batch: 3.79 L", "hops": []},
 {"name": "M\u00e4rzen", "type": "All Grain", "batch_l": 18.92705892, "og": 1.055, "fg": 1.012,
  "notes": "Decoction mash.\nLager six weeks.\n\nBatch: 18.93 L\nAge: 42 days\n\nStyle:\n  Oktoberfest, European Amber Lager",
  "hops": []},
 {"name": "Session IPA", "type": "Extract", "batch_l": 22.712471, "og": 1.044, "fg": 1.008,
  "notes": "Dry hop three days.\n\nBatch: 22.71 L\n\nHops:\n  1.00 oz (28 g) Citra, 12.0 % alpha, 5 min, Aroma",
  "hops": [{"name": "Citra", "alpha": 12.0, "kg": 0.028349523, "time": 5}]}
]
JSON
  /usr/bin/python3 "$here/../interop/brewtarget_reads_export.py" "$work/out.xml" "$work/expected.json" ||
    fail "brewtarget did not read the export"
}
echo "ok ($case_name)"
