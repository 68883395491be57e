#!/usr/bin/env bash
# What `cmake --install` and `cpack -G DEB` make of a build tree: the
# installed program starts, finds its help file and keeps its data in the
# user's data directory; the manual page renders; the package holds the same,
# carries the project's version throughout, and lintian finds no error and
# no warning in it. A tree built with ZYMO_DEB_HARDENING (the one scripts/run
# makes) must give lintian no hardening finding either, not even the
# informational ones.
#
#   zymo_install_test.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
case_name=install
source "$(dirname "$0")/../tmux_lib.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/zymo share/zymo/ZYMOHELP.HLP share/man/man1/zymo.1.gz share/doc/zymo/copyright; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
"$prefix/bin/zymo" --version | head -n 1 | grep -qx "zymo $version" ||
  fail "--version is not $version: $("$prefix/bin/zymo" --version 2>&1)"

# The manual page renders without warnings, has its sections and carries the
# version in its footer.
page=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/zymo.1.gz" 2>"$work/man-warnings")
[ ! -s "$work/man-warnings" ] || fail "man warnings: $(cat "$work/man-warnings")"
for section in SYNOPSIS OPTIONS ENVIRONMENT FILES KEYS "EXIT STATUS" BUGS ESCDELAY ZYMO_PRINTER \
  NO_COLOR --no-lock ZYMO.LCK INDEX.JNL; do
  grep -q "^ *$section" <<<"$page" || grep -qF -- "$section" <<<"$page" || fail "manual page lacks $section"
done
grep -q "^zymo $version  " <<<"$page" || fail "manual page footer: $(tail -n 1 <<<"$page")"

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
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/zymo_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/zymo ./usr/share/zymo/ZYMOHELP.HLP ./usr/share/man/man1/zymo.1.gz \
  ./usr/share/doc/zymo/copyright ./usr/share/doc/zymo/changelog.gz; do
  grep -qF " $f" <<<"$contents" || fail "package lacks $f: $contents"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version: $(dpkg-deb -f "$deb" Version)"
dpkg-deb -f "$deb" Depends | grep -q "libncursesw6 (>= " ||
  fail "package depends: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$work/deb"
"$work/deb/usr/bin/zymo" --version | grep -qx "zymo $version" || fail "packaged program does not run"
changes=$(zcat "$work/deb/usr/share/doc/zymo/changelog.gz" | head -n 1)
[ "$changes" = "zymo ($version) unstable; urgency=medium" ] || fail "changelog begins: $changes"

# Debian's own check of the package: pedantic and informational findings
# are shown, errors and warnings fail.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/packages test)"
lintian -I --pedantic --fail-on error,warning "$deb" >"$work/lintian" 2>&1 ||
  fail "lintian: $(cat "$work/lintian")"
if grep -qx 'ZYMO_DEB_HARDENING:BOOL=ON' "$build/CMakeCache.txt"; then
  ! grep -F ": hardening-" "$work/lintian" || fail "built with ZYMO_DEB_HARDENING, yet not hardened"
fi
echo "ok (install)"
