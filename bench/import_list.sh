#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the import of a school's 200-row list saved by LibreOffice as .ods,
# matched against the shipped works database (`verzant --import-seznamu
# LIST -o DATABASE`, a whole process), beside the program's own start-up to
# the first frame of its main window (`verzant --quit-after-show`), and
# prints the medians and their ratio.
#
#   bench/import_list.sh [BUILD_FOLDER] [RUNS]
#
# The list takes every fifth work of the shipped database, the author as one
# column "Jméno Příjmení", a section column and a title row above the
# header; soffice (libreoffice-calc-nogui) makes the .ods. The start-up runs
# on $DISPLAY, else offscreen. START_CPUS (a taskset list) pins both.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
runs=${2:-21}
program=$build/bin/verzant
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] || export QT_QPA_PLATFORM=offscreen
for folder in config data cache state runtime; do mkdir -p "$work/xdg/$folder"; done
chmod 700 "$work/xdg/runtime"
export HOME=$work XDG_CONFIG_HOME=$work/xdg/config XDG_DATA_HOME=$work/xdg/data XDG_CACHE_HOME=$work/xdg/cache \
    XDG_STATE_HOME=$work/xdg/state XDG_RUNTIME_DIR=$work/xdg/runtime
mkdir -p "$work/program"
cp "$program" "$work/program/verzant"
cp "$here/../data/verzant.ini" "$work/program/verzant.ini"

# One row a work (its first record), every fifth work, 200 rows.
iconv -f CP1250 -t UTF-8 "$here/../data/verzant.ini" | tr -d '\r' | awk -v want=200 '
    BEGIN { print "Seznam četby k maturitě;;"; print "Okruh;Název díla;Autor" }
    $0 == "-*-" { getline topic; next }
    $0 == "++" { getline title; getline surname; getline first
                 if (title == last) next; last = title
                 if (n++ % 5 == 0 && rows < want) { rows++; name = first == "" ? surname : first " " surname
                     gsub(/"/, "\"\"", title); print topic ";\"" title "\";" name } }' >"$work/seznam.csv"
timeout 120 soffice -env:UserInstallation="file://$work/lo" --headless --infilter=CSV:59,34,76,1 \
    --convert-to ods --outdir "$work" "$work/seznam.csv" >/dev/null 2>&1
[[ -f $work/seznam.ods ]] || { echo "import_list.sh: soffice made no .ods" >&2; exit 1; }
rows=$("$work/program/verzant" --import-seznamu "$work/seznam.ods" | grep -c '^ř\. ' || true)

pin=()
[[ -n ${START_CPUS:-} ]] && pin=(taskset -c "$START_CPUS")
once() { # command... -> microseconds
    local start=${EPOCHREALTIME/./}
    "${pin[@]}" "$@" >/dev/null 2>&1 || true
    local stop=${EPOCHREALTIME/./}
    echo $((stop - start))
}
imports=() starts=()
once "$work/program/verzant" --quit-after-show >/dev/null # warm up
for ((i = 0; i < runs; i++)); do
    imports+=("$(once "$work/program/verzant" --import-seznamu "$work/seznam.ods" -o "$work/skolni.ini")")
    starts+=("$(once "$work/program/verzant" --quit-after-show)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
import_us=$(median "${imports[@]}")
start_us=$(median "${starts[@]}")
cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
family=$(grep -m1 'cpu family' /proc/cpuinfo | cut -d: -f2 | tr -d ' ')
model=$(grep -m1 '^model[[:space:]]*:' /proc/cpuinfo | cut -d: -f2 | tr -d ' ')
echo "Processor: $cpu (family $family, model $model); load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "List: $rows rows (.ods by LibreOffice); medians of $runs runs in turns; platform ${QT_QPA_PLATFORM:-of \$DISPLAY}"
awk -v i="$import_us" -v s="$start_us" 'BEGIN {
    printf "| import of the list, matched and written | start-up to the first frame | ratio |\n|--:|--:|--:|\n"
    printf "| %.1f ms | %.1f ms | **%.2f** |\n", i / 1000, s / 1000, i / s }'
