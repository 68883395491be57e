#!/usr/bin/env bash
# What `cmake --install` and `cpack -G DEB` make of a build tree: the
# installed program starts, finds its help file and keeps its data in the
# user's data directory; the manual page renders; the package holds the same.
#
#   zymo_install_test.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
case_name=install
source "$(dirname "$0")/../tmux_lib.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zymo share/zymo/ZYMOHELP.HLP share/man/man1/zymo.1; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done

# The manual page renders without warnings and has its sections.
page=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/zymo.1" 2>"$work/man-warnings")
[ ! -s "$work/man-warnings" ] || fail "man warnings: $(cat "$work/man-warnings")"
for section in SYNOPSIS OPTIONS ENVIRONMENT FILES KEYS "EXIT STATUS" ESCDELAY ZYMO_PRINTER; do
  grep -q "^ *$section" <<<"$page" || grep -qF "$section" <<<"$page" || fail "manual page lacks $section"
done

# Started from its prefix, the program reads help from share/zymo/ and puts
# the tables under the home directory, not beside itself.
start_pane
keys "env -u ZYMO_DATA -u XDG_DATA_HOME HOME='$work/home' '$prefix/bin/zymo'" Enter
wait_for "A Brewer's cookbook and log program"
keys F1
wait_for "About ZYMO" "cookbook and log program"
keys Escape
wait_gone "About ZYMO"
keys Enter
wait_gone "A Brewer's cookbook and log program"
keys M-x
expect_normal_terminal 0
[ -f "$work/home/.local/share/zymo/ZYMORCP.DBF" ] || fail "no tables in ~/.local/share/zymo"
[ ! -e "$prefix/bin/ZYMORCP.DBF" ] || fail "tables written beside the installed program"

# The Debian package holds the same files under /usr, says what it needs,
# and its program runs.
(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/zymo_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/zymo ./usr/share/zymo/ZYMOHELP.HLP ./usr/share/man/man1/zymo.1; do
  grep -qF " $f" <<<"$contents" || fail "package lacks $f: $contents"
done
dpkg-deb -f "$deb" Depends | grep -q libncursesw6 || fail "package depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$work/deb"
"$work/deb/usr/bin/zymo" --version | grep -q "^zymo 1\." || fail "packaged program does not run"
echo "ok (install)"
