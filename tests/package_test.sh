#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
#
# The game as a distribution ships it, from a configured and built tree:
# `make install DESTDIR=...` puts every file in its place, the installed
# program runs, the desktop entry, the metadata and the man page validate,
# and the .deb holds the same files and passes lintian.
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION
set -eu
src=$1 build=$2 version=$3

for tool in lintian desktop-file-validate appstreamcli man dpkg-deb cpack; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/ensure-deps test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/expected" <<EOF
./usr/games/letterjagt
./usr/lib/games/letterjagt/letterjagt-window.so
./usr/share/applications/letterjagt.desktop
./usr/share/doc/letterjagt/README.md
./usr/share/doc/letterjagt/changelog.gz
./usr/share/doc/letterjagt/copyright
./usr/share/icons/hicolor/128x128/apps/letterjagt.png
./usr/share/icons/hicolor/16x16/apps/letterjagt.png
./usr/share/icons/hicolor/22x22/apps/letterjagt.png
./usr/share/icons/hicolor/24x24/apps/letterjagt.png
./usr/share/icons/hicolor/256x256/apps/letterjagt.png
./usr/share/icons/hicolor/32x32/apps/letterjagt.png
./usr/share/icons/hicolor/48x48/apps/letterjagt.png
./usr/share/icons/hicolor/64x64/apps/letterjagt.png
./usr/share/man/man6/letterjagt.6.gz
./usr/share/metainfo/io.github.letterjagt.letterjagt.metainfo.xml
EOF
sort -o "$work/expected" "$work/expected"

# A staged install, as a packager makes it: no PREFIX given, so /usr.
root="$work/root"
make -s -C "$src" install BUILD_DIR="$build" DESTDIR="$root" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "make install"; }
(cd "$root" && find . ! -type d | LC_ALL=C sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || fail "make install DESTDIR=... installed other files"

[ "$("$root/usr/games/letterjagt" --version)" = "letterjagt $version" ] || fail "the installed program's --version"
"$root/usr/games/letterjagt" --help | grep -q -- "--version" || fail "--help does not list --version"

desktop-file-validate "$root/usr/share/applications/letterjagt.desktop" || fail "desktop-file-validate"
grep -qx "Exec=letterjagt --window" "$root/usr/share/applications/letterjagt.desktop" ||
    fail "the desktop entry does not start the window"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.letterjagt.letterjagt.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/io.github.letterjagt.letterjagt.metainfo.xml" ||
    fail "the metadata has no release $version"

# The man page, rendered as lintian renders it: any warning fails.
page="$root/usr/share/man/man6/letterjagt.6.gz"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$work/man.err" ||
    fail "man could not render the page"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man --warnings"; }
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS "EXIT STATUS" ENVIRONMENT FILES; do
    printf '%s\n' "$rendered" | grep -qx "$heading" || fail "the man page has no section $heading"
done
printf '%s\n' "$rendered" | grep -q "letterjagt $version" || fail "the man page does not show version $version"

# The .deb of the same tree.
(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/deb/letterjagt_"$version"_*.deb)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$work/packaged"
diff -u "$work/expected" "$work/packaged" || fail "the .deb holds other files"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' || fail "files in the .deb not owned by root"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = letterjagt ] || fail "Package"
[ "$(field Version)" = "$version" ] || fail "Version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Installed-Size)" ] || fail "no Installed-Size"
for dep in console-data libc6 libncursesw6 libsdl2-2.0-0; do
    field Depends | tr ',' '\n' | grep -q "^ *$dep\( \|$\)" || fail "Depends lacks $dep: $(field Depends)"
done

# lintian: no errors and no warnings (nothing is overridden).
lintian --fail-on error,warning --no-tag-display-limit "$deb" || fail "lintian"
echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(field Installed-Size) KiB"
