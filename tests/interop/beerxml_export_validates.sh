#!/bin/sh
# ZYMO's BeerXML exports checked against brewtarget's own schema: the
# interop tool's book (with a brew's hops), then the book of every corpus
# file imported. brewtarget wraps a file's lists in <BEER_XML> before it
# checks them, and so does this.
#   beerxml_export_validates.sh TOOL XMLLINT SCHEMA CORPUS_DIR
set -eu
tool=$1 xmllint=$2 schema=$3 corpus=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() {
  sed '1a <BEER_XML>' "$1/book.xml" >"$1/wrapped.xml"
  echo '</BEER_XML>' >>"$1/wrapped.xml"
  "$xmllint" --noout --nonet --schema "$schema" "$1/wrapped.xml"
}
mkdir "$work/tool" "$work/corpus"
"$tool" "$work/tool" >/dev/null
check "$work/tool"
"$tool" "$work/corpus" "$corpus"/*.xml >/dev/null
check "$work/corpus"
