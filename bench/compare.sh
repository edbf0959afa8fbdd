#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times each scan of the works database on a generated 1,000,000-record file
# beside a standard tool asking the same question of the same file, and
# prints a Markdown table with the ratios, one for each block search the
# processor can use (VERZANT_BLOCK_SCAN); then the program's start-up beside
# an empty Qt window, on the shipped database, on the generated one and on the
# generated records in as many topics as the shipped database has.
#
#   bench/compare.sh [BUILD_FOLDER] [RUNS]
#
# BUILD_FOLDER defaults to build/default (the default CMake preset) and must
# hold bin/verzant_bench_gen; RUNS (default 21) is how often each command runs.
# The start-up table needs bin/verzant and bin/verzant_bare_window there too,
# and runs on $DISPLAY (the offscreen platform when there is none), with the
# settings and caches in a temporary folder; START_CPUS (a taskset list, such
# as 13,14) gives the start-ups their own cores, since the program reads the
# works database on a thread of its own while Qt starts.
#
# Every command, ours and the tools', runs as its own process with its output
# going to a file (grep stops at the first match when its output is
# /dev/null). The runs take turns, the file stays in the page cache, and each
# command's median time on an empty file (the cost of starting the process) is
# taken off its median time on the database, so that the ratio compares the
# reading alone. Nothing needs to be installed; /usr/bin/time (package "time")
# adds the peak memory table when present.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
runs=${2:-21}
gen=$build/bin/verzant_bench_gen
if [[ ! -x $gen ]]; then
    echo "compare.sh: $gen not found; build it first:" >&2
    echo "  cmake --preset default && cmake --build build/default --target verzant_bench_gen" >&2
    exit 1
fi

# The file is code page 1250: grep compares bytes, as the program does, only
# in the C locale (in a UTF-8 one it takes the file for binary and slows down).
export LC_ALL=C
# Lines end in CR LF: grep -x sees the CR as part of the line, so a record
# marker is "++" followed by CR, and a title likewise.
crlf_marker=$'++\r'

work=$(mktemp -d "${TMPDIR:-/tmp}/verzant-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
out=$work/out

make_database() { # records, file -> bytes, records, topics, last title
    "$gen" write "$1" "$2"
}
mapfile -t info < <(make_database 1000000 "$work/works.ini")
bytes=${info[0]} records=${info[1]} topics=${info[2]} title=${info[3]}
"$gen" write 1000000 "$work/marker-at-end.ini" marker-at-end >/dev/null
: >"$work/empty.ini"
cat "$work/works.ini" "$work/marker-at-end.ini" >/dev/null # into the page cache

# The block searches this processor can use, fastest first.
mapfile -t levels < <("$gen" levels)

# run COMMAND[@LEVEL] FILE: one question asked of FILE, our scans with the
# block search LEVEL.
run() {
    local file=$2 level=
    [[ $1 == *@* ]] && level=${1#*@}
    if [[ -n $level ]]; then
        VERZANT_BLOCK_SCAN=$level run "${1%@*}" "$file"
        return
    fi
    case $1 in
    CountWorks | ScanTopics | ContainsRecordMarker | CountTitles) "$gen" scan "$1" "$file" ;;
    CountWorksPerTopic | WriteTestSubset) "$gen" scan "$1" "$file" "$topics" ;;
    ReadWorkAt) "$gen" scan ReadWorkAt "$file" $((records - 1)) ;;
    LookUpAuthors) "$gen" scan LookUpAuthors "$file" "$title" ;;
    ScanOverview) "$gen" scan ScanOverview "$file" ;;
    # Judging an answer reads the authors of the title and, in the same pass,
    # the next draw's title, half the file in on average.
    Answer) "$gen" scan Answer "$file" "$title" $((records / 2)) ;;
    "grep -c") grep -c -x -F "$crlf_marker" "$file" ;;
    "grep -q") grep -q -x -F "$crlf_marker" "$file" ;;
    "grep -A2") grep -x -F -A2 "$title"$'\r' "$file" ;;
    "wc -l") wc -l "$file" ;;
    cat) cat "$file" ;;
    esac
}

# The rows: question, our scan, the tool, the file both read.
rows=(
    "Count the works|CountWorks|grep -c|works.ini"
    "Count the works|CountWorks|wc -l|works.ini"
    "Topic names|ScanTopics|wc -l|works.ini"
    "Works per topic|CountWorksPerTopic|wc -l|works.ini"
    "Start-up questions, one pass (topics, works per topic, markers)|ScanOverview|wc -l|works.ini"
    "Any record marker (only on the last line)|ContainsRecordMarker|grep -q|marker-at-end.ini"
    "Any record marker (only on the last line)|ContainsRecordMarker|wc -l|marker-at-end.ini"
    "Last record|ReadWorkAt|wc -l|works.ini"
    "Authors of the last title|LookUpAuthors|grep -A2|works.ini"
    "Authors of the last title|LookUpAuthors|wc -l|works.ini"
    "One judged answer (authors of the last title and the draw of the middle title, one pass)|Answer|wc -l|works.ini"
    "Titles of the test file, at a test's start|CountTitles|wc -l|works.ini"
    "Test subset of half the topics (writes ~half)|WriteTestSubset|wc -l|works.ini"
    "Test subset of half the topics (writes ~half)|WriteTestSubset|cat|works.ini"
)

# Every distinct command and file, each also on the empty file.
declare -A samples=()
jobs=()
for row in "${rows[@]}"; do
    IFS='|' read -r _ ours tool file <<<"$row"
    for job in "$tool|$file" "$tool|empty.ini"; do
        [[ -v samples[$job] ]] || { samples[$job]=""; jobs+=("$job"); }
    done
    for level in "${levels[@]}"; do
        for job in "$ours@$level|$file" "$ours@$level|empty.ini"; do
            [[ -v samples[$job] ]] || { samples[$job]=""; jobs+=("$job"); }
        done
    done
done

time_once() { # job -> microseconds
    local command=${1%|*} file=$work/${1#*|}
    # Emptying a file of the previous run would be timed with the next one.
    : >"$out"
    rm -f "$file.subset"
    local start=${EPOCHREALTIME/./}
    run "$command" "$file" >"$out" || true # grep answers 1 for no match
    local stop=${EPOCHREALTIME/./}
    echo $((stop - start))
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for job in "${jobs[@]}"; do time_once "$job" >/dev/null; done # warm up
for ((i = 0; i < runs; i++)); do
    for job in "${jobs[@]}"; do
        samples[$job]+="$(time_once "$job") "
    done
done

median() { # job -> microseconds
    tr ' ' '\n' <<<"${samples[$1]}" | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
best() { # job -> microseconds
    tr ' ' '\n' <<<"${samples[$1]}" | sed '/^$/d' | sort -n | head -1
}
net() { # median|best command file -> microseconds without the process start
    echo $(($("$1" "$2|$3") - $("$1" "$2|empty.ini")))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }

# The answers must agree before their times mean anything.
ours_count=$(run CountWorks "$work/works.ini")
grep_count=$(run "grep -c" "$work/works.ini")
ours_authors=$(run LookUpAuthors "$work/works.ini")
grep_authors=$(grep -c -x -F "$title"$'\r' "$work/works.ini")
if [[ $ours_count != "$grep_count" || $ours_authors != "$grep_authors" ]]; then
    echo "compare.sh: answers differ: works $ours_count / $grep_count, authors $ours_authors / $grep_authors" >&2
    exit 1
fi

cpu_field() { sed -n "s/^$1\s*: //p" /proc/cpuinfo | head -1; }
avx512=without
grep -q -w avx512bw /proc/cpuinfo && avx512=with
echo "Processor: $(cpu_field 'model name') (family $(cpu_field 'cpu family'), model $(cpu_field model)," \
    "$(nproc) of its $(nproc --all) cores used, $avx512 AVX-512); block searches here: ${levels[*]}."
echo "Works database: $records records, $topics topics, $bytes bytes, CR LF line ends."
echo "Ratio: verzant's time over the tool's, medians of $runs runs in turns, each"
echo "without its process start-up (next column: the best runs instead); load average before: $load_before."
for level in "${levels[@]}"; do
echo
echo "Block search $level (VERZANT_BLOCK_SCAN=$level):"
echo
echo "| question | verzant scan | standard tool | ratio | ratio, best runs | verzant ms | tool ms |"
echo "|---|---|---|--:|--:|--:|--:|"
for row in "${rows[@]}"; do
    IFS='|' read -r question scan tool file <<<"$row"
    ours=$scan@$level
    ours_us=$(net median "$ours" "$file")
    tool_us=$(net median "$tool" "$file")
    shown_tool=$tool
    case $tool in
    "grep -c") shown_tool="grep -c -x -F \$'++\\r'" ;;
    "grep -q") shown_tool="grep -q -x -F \$'++\\r'" ;;
    "grep -A2") shown_tool="grep -x -F -A2 \$'TITLE\\r'" ;;
    cat) shown_tool="cat (whole file to a file)" ;;
    esac
    echo "| $question | \`$scan\` | \`$shown_tool\` | **$(ratio "$ours_us" "$tool_us")** |" \
        "$(ratio "$(net best "$ours" "$file")" "$(net best "$tool" "$file")") | $(ms "$ours_us") | $(ms "$tool_us") |"
done
done
echo
echo "Load average after: $(cut -d" " -f1-3 /proc/loadavg)."
echo "Process start-up taken off (ms, median on an empty file): verzant_bench_gen $(ms "$(median "CountWorks@${levels[0]}|empty.ini")"), grep $(ms "$(median "grep -c|empty.ini")"), wc $(ms "$(median "wc -l|empty.ini")"), cat $(ms "$(median "cat|empty.ini")")."

# Start-up: from exec to the main window's first frame, the whole process,
# beside a program showing one empty Qt main window, in turns; and beside the
# same window with one line of text, which pays for Qt's fonts as well.
program=$build/bin/verzant
bare=$build/bin/verzant_bare_window
if [[ -x $program && -x $bare ]]; then
    [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]] || export QT_QPA_PLATFORM=offscreen
    mkdir -p "$work/shipped" "$work/large" "$work/few-topics"
    cp "$program" "$work/shipped/verzant"
    cp "$here/../data/verzant.ini" "$work/shipped/verzant.ini"
    cp "$program" "$work/large/verzant"
    ln "$work/works.ini" "$work/large/verzant.ini"
    # The same number of records in as many topics as the shipped database
    # has: what the file's size costs, apart from the window's topic boxes.
    shipped_topics=$(grep -a -c -e '^-\*-' "$work/shipped/verzant.ini" || true)
    ((shipped_topics > 0)) || shipped_topics=1
    cp "$program" "$work/few-topics/verzant"
    "$gen" write "$records" "$work/few-topics/verzant.ini" "topics=$shipped_topics" >/dev/null
    for folder in config data cache state runtime; do mkdir -p "$work/xdg/$folder"; done
    chmod 700 "$work/xdg/runtime"
    export XDG_CONFIG_HOME=$work/xdg/config XDG_DATA_HOME=$work/xdg/data XDG_CACHE_HOME=$work/xdg/cache \
        XDG_STATE_HOME=$work/xdg/state XDG_RUNTIME_DIR=$work/xdg/runtime
    pin=()
    [[ -n ${START_CPUS:-} ]] && pin=(taskset -c "$START_CPUS")
    declare -A starts=()
    start_once() { # program -> microseconds
        local start=${EPOCHREALTIME/./}
        "${pin[@]}" "$@" >/dev/null 2>&1 || true
        local stop=${EPOCHREALTIME/./}
        echo $((stop - start))
    }
    launches=(shipped large few-topics bare text)
    launch() {
        case $1 in
        shipped | large | few-topics) start_once "$work/$1/verzant" --quit-after-show ;;
        bare) start_once "$bare" ;;
        text) start_once "$bare" text ;;
        esac
    }
    for name in "${launches[@]}"; do launch "$name" >/dev/null; done # warm up
    for ((i = 0; i < runs; i++)); do
        for name in "${launches[@]}"; do starts[$name]+="$(launch "$name") "; done
    done
    start_median() { tr ' ' '\n' <<<"${starts[$1]}" | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
    start_best() { tr ' ' '\n' <<<"${starts[$1]}" | sed '/^$/d' | sort -n | head -1; }
    echo
    echo "Start-up, exec to the first frame of the main window (whole processes, medians of $runs runs in turns; platform ${QT_QPA_PLATFORM:-of \$DISPLAY}; cores ${START_CPUS:-those of the script}):"
    echo
    echo "| works database | verzant ms | bare Qt window ms | ratio | ratio, best runs | bare window with text ms | ratio to it | ratio to shipped |"
    echo "|---|--:|--:|--:|--:|--:|--:|--:|"
    shipped_records=$(grep -c -x -F "$crlf_marker" "$work/shipped/verzant.ini" || true)
    for name in shipped large few-topics; do
        case $name in
        shipped) label="shipped ($shipped_records records, $shipped_topics topics, $(stat -c %s "$work/shipped/verzant.ini") bytes)" ;;
        large) label="generated ($records records, $topics topics, $bytes bytes)" ;;
        few-topics) label="generated ($records records, $shipped_topics topics, $(stat -c %s "$work/few-topics/verzant.ini") bytes)" ;;
        esac
        echo "| $label | $(ms "$(start_median $name)") | $(ms "$(start_median bare)") |" \
            "**$(ratio "$(start_median $name)" "$(start_median bare)")** | $(ratio "$(start_best $name)" "$(start_best bare)") |" \
            "$(ms "$(start_median text)") | $(ratio "$(start_median $name)" "$(start_median text)") |" \
            "$(ratio "$(start_median $name)" "$(start_median shipped)") |"
    done
fi

if [[ ! -x /usr/bin/time ]]; then
    echo
    echo "(no /usr/bin/time: peak memory not measured; apt-get install time)"
    exit 0
fi

# Peak resident memory of one scan as a whole process, on a small and on the
# large file: what the scan adds does not grow with the file.
mapfile -t small < <(make_database 10000 "$work/small.ini")
"$gen" write 10000 "$work/small-marker-at-end.ini" marker-at-end >/dev/null
peak() { # command file -> KiB
    /usr/bin/time -f %M -o "$work/peak" "$gen" scan "$@" >/dev/null
    cat "$work/peak"
}
peak_of() { # scan, database, marker file, records, topics, title
    case $1 in
    ContainsRecordMarker) peak "$1" "$3" ;;
    CountWorksPerTopic | WriteTestSubset) peak "$1" "$2" "$5" ;;
    ReadWorkAt) peak "$1" "$2" $(($4 - 1)) ;;
    LookUpAuthors) peak "$1" "$2" "$6" ;;
    *) peak "$1" "$2" ;;
    esac
}
echo
echo "Peak resident memory of the whole process (KiB, /usr/bin/time):"
echo
echo "| scan | 10,000 records ($(stat -c %s "$work/small.ini") bytes) | 1,000,000 records ($bytes bytes) |"
echo "|---|--:|--:|"
for scan in CountWorks ScanTopics CountWorksPerTopic ScanOverview ContainsRecordMarker ReadWorkAt LookUpAuthors WriteTestSubset; do
    a=$(peak_of "$scan" "$work/small.ini" "$work/small-marker-at-end.ini" "${small[1]}" "${small[2]}" "${small[3]}")
    b=$(peak_of "$scan" "$work/works.ini" "$work/marker-at-end.ini" "$records" "$topics" "$title")
    echo "| \`$scan\` | $a | $b |"
done
wc_small=$(/usr/bin/time -f %M -o "$work/peak" wc -l "$work/small.ini" >/dev/null && cat "$work/peak")
wc_large=$(/usr/bin/time -f %M -o "$work/peak" wc -l "$work/works.ini" >/dev/null && cat "$work/peak")
echo "| (\`wc -l\`, for scale) | $wc_small | $wc_large |"
echo "| (\`$(basename "$gen")\` on an empty file) | $(peak CountWorks "$work/empty.ini") | |"
