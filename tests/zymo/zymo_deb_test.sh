#!/usr/bin/env bash
# The Debian package of a build tree, installed into this very machine with
# dpkg: the installed program answers --version, runs in tmux with its help
# file, `man zymo` finds its page, and purging the package leaves nothing of
# it behind. Installing needs root (CI runs as root on a fresh machine) and a
# machine without any zymo of its own: otherwise the test is skipped (exit 77)
# and says why.
#
#   zymo_deb_test.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
case_name=deb
source "$(dirname "$0")/../tmux_lib.sh"

skip() {
  echo "SKIPPED (deb): $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v dpkg >/dev/null || skip "no dpkg on this machine"
# Two runs of this test on one machine take turns, so that the check below
# sees what the other one left; the wait ends well before the test's timeout.
exec 9>/tmp/zymo-deb-test.lock
flock -w 200 9 || skip "another run of this test holds /tmp/zymo-deb-test.lock"
status=$(dpkg-query -W -f='${Status}' zymo 2>/dev/null || true)
case $status in
  "" | "unknown ok not-installed" | "deinstall ok not-installed" | "purge ok not-installed") ;;
  *) skip "a zymo package is on this machine already ($status); it is left alone" ;;
esac
for f in /usr/bin/zymo /usr/share/zymo /usr/share/doc/zymo /usr/share/man/man1/zymo.1 /usr/share/man/man1/zymo.1.gz; do
  [ ! -e "$f" ] || skip "$f exists already; it is left alone"
done

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/zymo_*.deb)

# From here on the package goes again however the test ends. dpkg's own lock
# may be held for a moment by another install on the machine. dpkg wants
# ldconfig and start-stop-daemon on PATH, which a caller's PATH may lack.
dpkg_retry() {
  local tries=0
  until PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" dpkg "$@" >"$work/dpkg.log" 2>&1; do
    grep -q "lock" "$work/dpkg.log" && ((++tries < 60)) || return 1
    sleep 1
  done
}
remove_package() {
  dpkg_retry --purge zymo || echo "could not purge zymo: $(cat "$work/dpkg.log")" >&2
  cleanup
}
trap remove_package EXIT
# A machine whose dpkg leaves out manual pages (minimal images do) still
# gets this one: the page is part of what is tested.
dpkg_retry --path-include='/usr/share/man/man1/zymo.1*' -i "$deb" ||
  fail "dpkg -i: $(cat "$work/dpkg.log")"
[ "$(dpkg-query -W -f='${Status}' zymo)" = "install ok installed" ] || fail "not installed"

/usr/bin/zymo --version | grep -q "^zymo 1\." || fail "--version: $(/usr/bin/zymo --version 2>&1)"
[ "$(man -w zymo)" = "$(ls /usr/share/man/man1/zymo.1*)" ] || fail "man -w zymo: $(man -w zymo 2>&1)"
MANWIDTH=80 man zymo 2>/dev/null | grep -q "^SYNOPSIS" || fail "man zymo renders no page"

# The installed program in a terminal, its data in a scratch directory and
# its help from /usr/share/zymo.
mkdir -p "$work/data"
start_pane
keys "HOME='$work/home' ZYMO_DATA='$work/data' /usr/bin/zymo" Enter
wait_for "A Brewer's cookbook and log program"
keys F1
wait_for "About ZYMO" "cookbook and log program"
keys Escape
wait_gone "About ZYMO"
keys Enter
wait_gone "A Brewer's cookbook and log program"
quit_zymo
[ -f "$work/data/ZYMORCP.DBF" ] || fail "no tables in the data directory"
[ ! -e "$work/home" ] || fail "the program wrote to its home directory"

trap cleanup EXIT
dpkg_retry --purge zymo || fail "dpkg --purge: $(cat "$work/dpkg.log")"
[ -z "$(dpkg-query -W -f='${Status}' zymo 2>/dev/null | grep -v not-installed)" ] ||
  fail "still installed: $(dpkg-query -W -f='${Status}' zymo)"
for f in /usr/bin/zymo /usr/share/zymo /usr/share/doc/zymo /usr/share/man/man1/zymo.1 /usr/share/man/man1/zymo.1.gz; do
  [ ! -e "$f" ] || fail "$f left behind"
done
echo "ok (deb)"
