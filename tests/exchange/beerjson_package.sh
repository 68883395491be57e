#!/usr/bin/env bash
# The BeerJSON standard's own npm package, @beerjson/beerjson 1.0.2 (MIT):
# its JSON schema (package/json/) and sample files (package/tests/), which
# the BeerJSON tests check ZYMO against. Fetched once with npm into DIR and
# kept there; the tarball must be the one this script names, byte for byte.
# Fails, never skips, when npm is missing or the registry cannot be reached:
# `scripts/packages test` installs npm.
#
#   beerjson_package.sh DIR
set -euo pipefail

dir=${1:?usage: beerjson_package.sh DIR}
version=1.0.2
sha256=2b0b256211dc14f2ef556254e2aca13db7c3dd6f2d6fc9ee99a59025ef852ea2
fail() {
  echo "FAIL (BeerJSON package): $*" >&2
  exit 1
}

[ -f "$dir/package/json/beer.json" ] && [ "$(cat "$dir/version" 2>/dev/null)" = "$version" ] && exit 0
command -v npm >/dev/null || fail "npm is needed to fetch @beerjson/beerjson@$version (scripts/packages test installs it)"
mkdir -p "$dir"
work=$(mktemp -d "$dir/fetch.XXXXXX")
trap 'rm -rf "$work"' EXIT
# npm keeps its cache and logs beside the package, never in the caller's
# home, and asks nothing beyond the package itself.
(cd "$work" && HOME="$work" npm_config_cache="$dir/npm-cache" npm_config_update_notifier=false \
  npm pack --silent --no-audit --no-fund "@beerjson/beerjson@$version" >/dev/null) ||
  fail "npm could not fetch @beerjson/beerjson@$version"
tarball="$work/beerjson-beerjson-$version.tgz"
[ -f "$tarball" ] || fail "npm gave no $tarball"
echo "$sha256  $tarball" | sha256sum --check --status || fail "$tarball is not the 1.0.2 release"
tar -xzf "$tarball" -C "$work"
[ -f "$work/package/json/beer.json" ] || fail "the package holds no json/beer.json"
rm -rf "$dir/package"
mv "$work/package" "$dir/package"
echo "$version" >"$dir/version"
