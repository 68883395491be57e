#!/usr/bin/env bash
# scripts/packages and scripts/run on a machine that lacks packages, played
# by stand-ins on a PATH of their own: dpkg-query answers from a list, id
# gives the user, apt-cache answers which packages the lists know, sudo and
# apt-get only note how they were called. Nothing is installed and nothing is
# built.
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
for tool in bash grep dirname env; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
cat >"$bin/dpkg-query" <<'STAND_IN'
#!/usr/bin/env bash
# Installed are the packages in $INSTALLED; the package is the last argument.
for p in $INSTALLED; do [ "$p" = "${!#}" ] && { echo -n "install ok installed"; exit 0; }; done
exit 1
STAND_IN
cat >"$bin/apt-cache" <<'STAND_IN'
#!/usr/bin/env bash
# The package lists know every package but those in $UNKNOWN.
for p in $UNKNOWN; do for a; do [ "$p" != "$a" ] || exit 100; done; done
STAND_IN
cat >"$bin/id" <<'STAND_IN'
#!/usr/bin/env bash
echo "$USER_ID"
STAND_IN
# Kept aside; put on the PATH for the runs that have sudo, which takes the
# password unless $SUDO_REFUSES.
cat >"$work/sudo" <<'STAND_IN'
#!/usr/bin/env bash
echo "sudo $*" >>"$CALLS"
[ "$1" != -v ] || [ -z "$SUDO_REFUSES" ]
STAND_IN
cat >"$bin/apt-get" <<'STAND_IN'
#!/usr/bin/env bash
echo "apt-get $*" >>"$CALLS"
# "stale" among $UNKNOWN: the lists name versions the mirror no longer has,
# so an install fails until the lists are updated.
[ "$1" != install ] || [[ " $UNKNOWN " != *" stale "* ]] || grep -q "^apt-get update" "$CALLS"
STAND_IN
chmod +x "$bin"/* "$work/sudo"

# run USER_ID SUDO INSTALLED UNKNOWN SCRIPT ARGS...: the status, stdout+stderr
# in $work/said, the stand-ins' calls in $work/calls. SUDO is none, sudo or
# refuses (the user is not in sudoers, or the password is wrong).
run() {
  local uid=$1 sudo=$2 installed=$3 unknown=$4
  shift 4
  rm -f "$bin/sudo"
  [ "$sudo" = none ] || cp "$work/sudo" "$bin/sudo"
  local refuses=
  [ "$sudo" != refuses ] || refuses=1
  : >"$work/calls"
  local status=0
  env -i PATH="$bin" USER_ID="$uid" INSTALLED="$installed" UNKNOWN="$unknown" \
    SUDO_REFUSES="$refuses" CALLS="$work/calls" "$bin/bash" "$@" >"$work/said" 2>&1 || status=$?
  echo "$status"
}
build_list="cmake g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev"
as_root="  apt-get update && apt-get install --no-install-recommends"
apt_install="apt-get install -y --no-install-recommends"
as_sudo="sudo -n env DEBIAN_FRONTEND=noninteractive"

# One case a line: who runs it (uid, sudo), what is installed, what the
# package lists do not know yet (or "stale"), the script and its argument;
# then the exit status, a line it must say ("-": says nothing) and the
# stand-ins' calls ("|" between two calls). Without root and without a
# usable sudo the one line to run as root, and a failure; sudo asks for the
# password once.
while IFS=';' read -r uid sudo installed unknown script arg status line calls; do
  what="$uid/$sudo/[$installed]/[$unknown] $script $arg"
  got=$(run "$uid" "$sudo" "$installed" "$unknown" "$repo/scripts/$script" $arg)
  [ "$got" = "$status" ] || fail "$what: status $got: $(cat "$work/said")"
  if [ "$line" = - ]; then
    [ ! -s "$work/said" ] || fail "$what said: $(cat "$work/said")"
  else
    grep -qxF -- "$line" "$work/said" || fail "$what said: $(cat "$work/said")"
  fi
  [ "$(cat "$work/calls")" = "$(tr '|' '\n' <<<"$calls")" ] || fail "$what called: $(cat "$work/calls")"
done <<CASES
1000;none;cmake make;;packages;;1;$as_root g++ pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev;
1000;none;;;run;--version;1;$as_root $build_list;
1000;refuses;cmake;;packages;;1;$as_root g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev;sudo -v
1000;refuses;;;run;--version;1;$as_root $build_list;sudo -v
1000;sudo;cmake;;packages;;0;Installing g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev ...;sudo -v|$as_sudo $apt_install g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev
1000;sudo;cmake;make;packages;;0;Installing g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev ...;sudo -v|$as_sudo apt-get update|$as_sudo $apt_install g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev
0;sudo;;;packages;;0;Installing $build_list ...;$apt_install $build_list
0;none;cmake;libxml2-dev;packages;;0;Installing g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev ...;apt-get update|$apt_install g++ make pkg-config libncurses-dev libxml2-dev nlohmann-json3-dev
0;none;;stale;packages;;0;Installing $build_list ...;$apt_install $build_list|apt-get update|$apt_install $build_list
1000;none;$build_list;;packages;;0;-;
1000;refuses;$build_list;;packages;;0;-;
CASES

# The test packages come on top of the build ones, with what the suite runs.
run 1000 none "" "" "$repo/scripts/packages" test >/dev/null
grep -q "^$as_root $build_list libgtest-dev .* locales .*\$" "$work/said" ||
  fail "test list: $(cat "$work/said")"
for p in tmux dpkg-dev lintian faketime python3-jsonschema npm; do
  grep -q "^$as_root .* $p\( \|\$\)" "$work/said" || fail "test list lacks $p: $(cat "$work/said")"
done
echo "ok (packages)"
