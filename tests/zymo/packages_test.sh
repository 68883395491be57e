#!/usr/bin/env bash
# scripts/packages and scripts/run on a machine that lacks packages, played
# by stand-ins on a PATH of their own: dpkg-query answers from a list, id
# gives the user, sudo and apt-get only note how they were called. Nothing is
# installed and nothing is built.
#
#   packages_test.sh
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL (packages): $*" >&2
  exit 1
}

bin="$work/bin"
mkdir -p "$bin"
for tool in bash grep dirname; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
cat >"$bin/dpkg-query" <<'STAND_IN'
#!/usr/bin/env bash
# Installed are the packages in $INSTALLED; the package is the last argument.
for p in $INSTALLED; do [ "$p" = "${!#}" ] && { echo -n "install ok installed"; exit 0; }; done
exit 1
STAND_IN
cat >"$bin/id" <<'STAND_IN'
#!/usr/bin/env bash
echo "$USER_ID"
STAND_IN
# Kept aside; put on the PATH for the runs that have sudo.
for tool in sudo apt-get; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"$CALLS"\n' "$tool" >"$work/$tool"
done
chmod +x "$bin"/* "$work/sudo" "$work/apt-get"
cp "$work/apt-get" "$bin/apt-get"

# run USER_ID WITH_SUDO INSTALLED SCRIPT ARGS...: the status, stdout+stderr in $work/said.
run() {
  local uid=$1 sudo=$2 installed=$3
  shift 3
  rm -f "$bin/sudo"
  [ "$sudo" != sudo ] || cp "$work/sudo" "$bin/sudo"
  : >"$work/calls"
  local status=0
  env -i PATH="$bin" USER_ID="$uid" INSTALLED="$installed" CALLS="$work/calls" \
    "$bin/bash" "$@" >"$work/said" 2>&1 || status=$?
  echo "$status"
}
build_list="cmake g++ make pkg-config libncurses-dev libxml2-dev"

# Without root and without sudo: the one line to run as root, and a failure;
# what is installed is not asked for.
[ "$(run 1000 none "cmake make" "$repo/scripts/packages")" = 1 ] || fail "status: $(cat "$work/said")"
grep -qx "  apt-get install g++ pkg-config libncurses-dev libxml2-dev" "$work/said" ||
  fail "no apt-get line: $(cat "$work/said")"
[ ! -s "$work/calls" ] || fail "called: $(cat "$work/calls")"
# scripts/run stops there too, before configuring anything.
[ "$(run 1000 none "" "$repo/scripts/run" --version)" = 1 ] || fail "run: $(cat "$work/said")"
grep -qx "  apt-get install $build_list" "$work/said" || fail "run said: $(cat "$work/said")"
# The test packages come on top of the build ones.
run 1000 none "" "$repo/scripts/packages" test >/dev/null
grep -q "^  apt-get install $build_list libgtest-dev .* locales\$" "$work/said" ||
  fail "test list: $(cat "$work/said")"
# With sudo, or as root, the missing ones are installed.
[ "$(run 1000 sudo "cmake" "$repo/scripts/packages")" = 0 ] || fail "sudo: $(cat "$work/said")"
grep -qx "sudo apt-get install -y g++ make pkg-config libncurses-dev libxml2-dev" "$work/calls" ||
  fail "sudo calls: $(cat "$work/calls")"
[ "$(run 0 sudo "" "$repo/scripts/packages")" = 0 ] || fail "root: $(cat "$work/said")"
[ "$(cat "$work/calls")" = "apt-get install -y $build_list" ] || fail "root calls: $(cat "$work/calls")"
# Nothing missing: nothing said, nothing called.
[ "$(run 1000 none "$build_list" "$repo/scripts/packages")" = 0 ] && [ ! -s "$work/said" ] &&
  [ ! -s "$work/calls" ] || fail "all installed: $(cat "$work/said" "$work/calls")"
echo "ok (packages)"
