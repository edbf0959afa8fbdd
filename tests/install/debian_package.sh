#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder, checks it with lintian
# (no error, no warning) and reads its manual page with man.
#   debian_package.sh BUILD_DIR
# Exit code 77 (skipped) when lintian or man is not installed.
set -u
build=$1
for tool in cpack lintian man dpkg-deb; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
failed=0
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1; then
    echo "FAIL: lintian"
    cat "$out/lintian.log"
    failed=1
fi
dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' || { echo "FAIL: no dependency on qt6-translations-l10n"; failed=1; }
dpkg-deb -x "$deb" "$out/root"
page=$(MANPATH="$out/root/usr/share/man" MANPAGER=cat MANWIDTH=80 LANG=C.UTF-8 man verzant 2>&1)
for option in --help --version --check --export-historie --tisk-testu --trida --import-seznamu; do
    grep -q -- "$option" <<<"$page" || { echo "FAIL: man verzant does not list $option"; failed=1; }
done
exit $failed
