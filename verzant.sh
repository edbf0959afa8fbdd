#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Verzant, or builds it and runs its tests.
#   ./verzant.sh run    build and start the program on the shipped works database
#   ./verzant.sh test   build and run the whole test suite
#   ./verzant.sh sanitize  the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./verzant.sh fuzz   build the fuzz targets with clang and run each over its corpus
# Missing Debian packages are installed first (through sudo when not root).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# What building and running the program needs.
run_packages=(
    cmake
    ninja-build
    g++
    qt6-base-dev
    libqt6sql6-sqlite
    libsqlite3-dev
    libpq-dev
    libjpeg-dev
    libxlsxwriter-dev
    liborcus-dev
    libzip-dev
    libfontconfig-dev
    qt6-wayland
    qt6-translations-l10n
    fonts-dejavu-core
)
# What the tests and benchmarks need besides.
test_packages=(
    libgtest-dev
    libbenchmark-dev
    desktop-file-utils
    appstream
    poppler-utils
    sqlite3
    postgresql
    pgbouncer
    libqt6sql6-psql
    xvfb
    openbox
    xdotool
    x11-utils
    orca
    at-spi2-core
    dbus
    lintian
    locales
    libreoffice-calc-nogui
)
# libFuzzer comes with clang's runtime libraries.
fuzz_packages=(
    clang-14
    libclang-rt-14-dev
)

install_missing_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "verzant: installing ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

# The exports are tested under a Czech locale, as a student's desktop runs them.
ensure_czech_locale() {
    locale -a 2>/dev/null | grep -qix 'cs_CZ.utf8' && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "verzant: generating the cs_CZ.UTF-8 locale"
    "${sudo[@]}" sed -i 's/^# *cs_CZ.UTF-8 UTF-8/cs_CZ.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen || echo 'cs_CZ.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen
}

case "${1:-}" in
run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "verzant: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
        exit 1
    fi
    install_missing_packages "${run_packages[@]}"
    cmake --preset run
    cmake --build --preset run --target verzant
    exec build/default/bin/verzant
    ;;
test)
    install_missing_packages "${run_packages[@]}" "${test_packages[@]}"
    ensure_czech_locale
    cmake --workflow --preset default
    ;;
sanitize)
    install_missing_packages "${run_packages[@]}" "${test_packages[@]}"
    ensure_czech_locale
    cmake --workflow --preset sanitize
    ;;
fuzz)
    install_missing_packages "${run_packages[@]}" "${fuzz_packages[@]}"
    cmake --workflow --preset fuzz
    ;;
*)
    echo "usage: $0 run|test|sanitize|fuzz" >&2
    exit 2
    ;;
esac
