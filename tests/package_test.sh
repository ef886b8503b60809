#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
#
# The game as a distribution ships it.
#   package_test.sh tree SOURCE_DIR VERSION BUILD_DIR
#     From a configured and built tree: `make install DESTDIR=...` puts every
#     file in its place, the installed program runs and finds its window
#     module, the desktop entry, the metadata and the man page validate, and
#     cpack's .deb holds the same files and passes lintian.
#   package_test.sh debian SOURCE_DIR VERSION
#     The sources made into a Debian package by dpkg-buildpackage and dh,
#     with the minimal debian/ of tests/debian: Debian's flags reach every
#     compile and link (blhc), nothing is added after them, make's jobs
#     reach the inner makes, and the .deb holds the same files, runs, and
#     passes lintian without a single hardening tag.
set -eu
mode=$1 src=$2 version=$3

case $mode in
tree) tools="lintian desktop-file-validate appstreamcli man dpkg-deb cpack" ;;
debian) tools="lintian dpkg-deb dpkg-buildpackage dh blhc" ;;
*) echo "unknown mode $mode"; exit 2 ;;
esac
for tool in $tools; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/ensure-deps test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The make that runs the tests shares no jobserver with the makes here.
unset MAKEFLAGS MFLAGS MAKELEVEL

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
./usr/share/locale/nl/LC_MESSAGES/letterjagt.mo
./usr/share/man/man6/letterjagt.6.gz
./usr/share/metainfo/io.github.letterjagt.letterjagt.metainfo.xml
EOF
LC_ALL=C sort -o "$work/expected" "$work/expected"

# The program under ROOT runs, and finds its window module there: without a
# display it can only say that no window opens.
check_program() {
    [ "$("$1/usr/games/letterjagt" --version)" = "letterjagt $version" ] || fail "the installed program's --version"
    "$1/usr/games/letterjagt" --help | grep -q -- "--version" || fail "--help does not list --version"
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=nl_NL.UTF-8 "$1/usr/games/letterjagt" --help | grep -q "^Gebruik: letterjagt" ||
        fail "the installed program does not speak Dutch under LANG=nl_NL.UTF-8"
    window=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$1/usr/games/letterjagt" --window 2>&1 </dev/null) &&
        fail "--window without a display succeeded"
    case $window in
    *"no display"*) ;;
    *) fail "the installed program's --window: $window" ;;
    esac
}

# The .deb: its files, owners and fields, and lintian with no errors and no
# warnings (cpack's overrides nothing; the packager's debian/ overrides one
# false positive). Further arguments are tags that must not show either, at
# any level.
check_deb() {
    deb=$1
    shift
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$work/packaged"
    diff -u "$work/expected" "$work/packaged" || fail "the .deb holds other files"
    dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' || fail "files in the .deb not owned by root"
    [ "$(field Package)" = letterjagt ] || fail "Package"
    [ "$(field Version)" = "$version" ] || fail "Version"
    [ "$(field Section)" = games ] || fail "Section: $(field Section)"
    [ -n "$(field Installed-Size)" ] || fail "no Installed-Size"
    for dep in console-data libc6 libncursesw6 libsdl2-2.0-0; do
        field Depends | tr ',' '\n' | grep -q "^ *$dep\( \|$\)" || fail "Depends lacks $dep: $(field Depends)"
    done
    lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
        { cat "$work/lintian.log"; fail "lintian"; }
    cat "$work/lintian.log"
    for tag in "$@"; do
        ! grep -q ": $tag" "$work/lintian.log" || fail "lintian: $tag"
    done
}
field() { dpkg-deb -f "$deb" "$1"; }

if [ "$mode" = debian ]; then
    # The packager's Build-Depends name what the build and its tests need,
    # build-essential aside.
    build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$src/tests/debian/control")
    for p in $(sh "$src/scripts/ensure-deps" --list check); do
        case $p in g++ | make | dpkg-dev) continue ;; esac
        printf '%s\n' "$build_depends" | grep -Eq "[ ,:]$p( |,|$)" ||
            fail "tests/debian/control: Build-Depends lacks $p (scripts/ensure-deps check needs it)"
    done
    # A copy of the sources with the test's debian/, built as a packager
    # would; the tests of the build are the rest of the suite's business.
    tree="$work/letterjagt-$version"
    mkdir "$tree"
    tar -C "$src" --exclude-vcs --exclude=./build --exclude='./build-*' --exclude=node_modules \
        --exclude='./letterjagt_*.deb' -cf - . | tar -C "$tree" -xf -
    cp -R "$src/tests/debian" "$tree/debian"
    (cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b -Pnocheck) \
        >"$work/build.log" 2>&1 || { tail -n 50 "$work/build.log"; fail "dpkg-buildpackage"; }
    # The compiler's own command lines, and nothing that stands for one
    # (CMake's progress lines would interleave with them under parallel jobs).
    grep -Eq '^/usr/bin/c\+\+ .* -c ' "$work/build.log" || fail "no compiler command lines in the build log"
    blhc --debian --bindnow "$work/build.log" || fail "blhc: flags missing from the build log"
    ! grep -E "jobserver|forced in submake" "$work/build.log" || fail "make's jobs did not reach the inner makes"
    ! grep -E "(g\+\+|c\+\+) .*-DNDEBUG" "$work/build.log" || fail "a build type's flags came after Debian's"
    deb=$(ls "$work"/letterjagt_"$version"_*.deb)
    dpkg-deb -x "$deb" "$work/root"
    check_program "$work/root"
    # dh compresses the long README and adds the packager's lintian overrides.
    { sed 's|/README\.md$|/README.md.gz|' "$work/expected"; echo ./usr/share/lintian/overrides/letterjagt; } |
        LC_ALL=C sort >"$work/expected.dh"
    mv "$work/expected.dh" "$work/expected"
    check_deb "$deb" hardening- unused-override
    echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(field Installed-Size) KiB"
    exit 0
fi

# A staged install, as a packager makes it: no PREFIX given, so /usr.
build=$4
root="$work/root"
make -s -C "$src" install BUILD_DIR="$build" DESTDIR="$root" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "make install"; }
(cd "$root" && find . ! -type d | LC_ALL=C sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" || fail "make install DESTDIR=... installed other files"
check_program "$root"
# Without its module, it tells where it looked.
module=usr/lib/games/letterjagt/letterjagt-window.so
mv "$root/$module" "$work/module"
window=$("$root/usr/games/letterjagt" --window 2>&1 </dev/null) && fail "--window without its module succeeded"
case $window in
*"window module is missing"*"$root/$module"*) ;;
*) fail "--window without its module: $window" ;;
esac
mv "$work/module" "$root/$module"

desktop-file-validate "$root/usr/share/applications/letterjagt.desktop" || fail "desktop-file-validate"
grep -qx "Exec=letterjagt --window" "$root/usr/share/applications/letterjagt.desktop" ||
    fail "the desktop entry does not start the window"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.letterjagt.letterjagt.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q "<release [^>]*version=\"$version\"" "$root/usr/share/metainfo/io.github.letterjagt.letterjagt.metainfo.xml" ||
    fail "the metadata has no release $version"

# The man page, rendered as lintian renders it: any warning fails.
page="$root/usr/share/man/man6/letterjagt.6.gz"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$work/man.err" ||
    fail "man could not render the page"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man --warnings"; }
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
    printf '%s\n' "$rendered" | grep -qx "$heading" || fail "the man page has no section $heading"
done
printf '%s\n' "$rendered" | grep -q "letterjagt $version" || fail "the man page does not show version $version"

# The .deb of the same tree, made twice: the same to the bit, every time in
# it the changelog's (where SOURCE_DATE_EPOCH does not say otherwise).
for n in 1 2; do
    (cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G DEB -B "$work/deb$n") >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log"; fail "cpack"; }
done
deb=$(ls "$work"/deb1/letterjagt_"$version"_*.deb)
cmp "$deb" "$work"/deb2/letterjagt_"$version"_*.deb || fail "two .debs of the same tree differ"
released=$(dpkg-parsechangelog -l "$src/dist/changelog" -S Timestamp)
times=$({
    dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{ print $4 " " $5 }'
    dpkg-deb --ctrl-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{ print $4 " " $5 }'
    TZ=UTC ar tv "$deb" | awk '{ print $4 " " $5 " " $6 " " $7 }' | TZ=UTC xargs -I{} date -u -d {} '+%F %T'
} | sort -u)
[ "$times" = "$(date -u -d "@$released" '+%F %T')" ] || fail "times in the .deb other than the changelog's: $times"
check_deb "$deb"
echo "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(field Installed-Size) KiB"
