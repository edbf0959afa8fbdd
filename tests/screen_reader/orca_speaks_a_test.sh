#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests taken with the keyboard while the Orca screen reader runs: on its own
# X server with openbox and a D-Bus session, Orca writes what it would say into
# its debug file, and each scenario checks the lines it must have said.
#   orca_speaks_a_test.sh PROGRAM [SCENARIO]
# Scenarios:
#   whole_test  every work, the counts after an answer (asked for in the menu)
#               and the grade;
#   results     the results window walked with the keyboard: three wrong
#               answers and two skipped works, then a test with one wrong
#               answer; the history's tests table walked with Down;
#   real_clock  a real-mode test on a short clock: going back and forth with a
#               changed answer, the time asked for, the warning and the end.
#   mock_exam   the rehearsal of the oral exam on short clocks: a work of the
#               student's list drawn, a part of the sheet ticked, a pause, the
#               time asked for, the warnings and the end, then the rehearsal
#               in the history's table.
#   my_list     "Můj maturitní seznam": works found by typing and added by
#               Enter, the rules read, a work taken off the list by Delete.
# Exit code 77 (skipped) when a piece of the desktop is not installed.
set -u
program=$(realpath "$1")
scenario=${2:-whole_test}

for tool in Xvfb openbox dbus-run-session orca xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
    echo "SKIP: at-spi2-core is not installed"
    exit 77
fi

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$work/app"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export LANG=cs_CZ.UTF-8 LC_ALL=

# A portable copy of the program with a works database of one topic: 20 works
# by 20 authors, or 23 works by one author, whose name is then a good answer
# to each of them.
cp "$program" "$work/app/verzant"
write_database() {
    local works=$1 author=$2
    {
        printf -- '-*-\r\nČeská literatura\r\n'
        for n in $(seq 1 "$works"); do
            printf '++\r\nKniha %s\r\n%s\r\n\r\n' "$n" "${author:-Autor$n}"
        done
    } | iconv -f UTF-8 -t CP1250 >"$work/app/verzant.ini"
}
settings=""
title='^VERZANT$'
case $scenario in
whole_test | real_clock | mock_exam) write_database 20 "" ;;
results) write_database 23 "Novak" ;;
my_list)
    # The school's list: works with their genre and period group.
    {
        printf -- '-*-\r\nSeznam školy\r\n'
        while IFS='|' read -r work surname first facts; do
            printf '++\r\n%s\r\n%s\r\n%s\r\n#žánr: %s\r\n' "$work" "$surname" "$first" "$facts"
        done <<'WORKS'
Hamlet|Shakespeare|William|drama; skupina: 1
Máj|Mácha|Karel Hynek|poezie; skupina: 2
R.U.R.|Čapek|Karel|drama; skupina: 4
Bílá nemoc|Čapek|Karel|drama; skupina: 4
Matka|Čapek|Karel|drama; skupina: 4
Krysař|Dyk|Viktor|próza; skupina: 4
WORKS
    } | iconv -f UTF-8 -t CP1250 >"$work/app/verzant.ini"
    ;;
*) echo "FAIL: no scenario $scenario"; exit 1 ;;
esac
if [ "$scenario" = real_clock ]; then
    settings=$'[Mod]\ntyp=Real\n[Cas]\nPouzivat=1\n'
    title='^VERZANT \(re'
    export VERZANT_TEST_CLOCK_SECONDS=65
fi
if [ "$scenario" = mock_exam ]; then
    # A minute and two seconds to prepare, a minute and a second to speak:
    # the warnings come at once.
    export VERZANT_TEST_EXAM_CLOCK_SECONDS=62,61
fi
export TITLE=$title
# The keys of the results scenario take about 100 seconds.
session_seconds=140
[ "$scenario" = results ] && session_seconds=260
[ "$scenario" = mock_exam ] && session_seconds=260

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq 1 $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
export DISPLAY=$display
if ! wait_for 20 xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "FAIL: the X server $display did not start"; cat "$work/xvfb.log"; exit 1
fi

cat >"$work/session.sh" <<'SESSION'
set -u
openbox >"$WORK/openbox.log" 2>&1 &
openbox_pid=$!
# Orca speaks to the accessibility bus the D-Bus session starts on demand.
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null
orca --replace -d speech --debug-file "$WORK/orca.log" >"$WORK/orca.out" 2>&1 &
orca_pid=$!
for _ in $(seq 1 300); do
    grep -q "SPEECH OUTPUT" "$WORK/orca.log" 2>/dev/null && break
    sleep 0.1
done
sleep 2
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$WORK/app/verzant" >"$WORK/verzant.log" 2>&1 &
verzant_pid=$!
bash "$WORK/keys.sh"
status=$?
# Orca writes its debug file out as it ends.
kill "$verzant_pid" 2>/dev/null
sleep 1
kill "$orca_pid" "$openbox_pid" 2>/dev/null
# On a busy machine Orca takes its time to end, and a kill -9 loses the end.
for _ in $(seq 1 600); do
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
done
kill -9 "$orca_pid" "$verzant_pid" 2>/dev/null
exit $status
SESSION

cat >"$work/keys.sh" <<'KEYS'
set -u
window=""
for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the program's window did not appear"; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 2
# Orca keeps its debug file in a buffer, so the keys come at a pace that
# leaves it time to speak, rather than waiting for its lines.
key() { xdotool key --clearmodifiers "$@"; sleep 1; }
answer() { xdotool type --delay 80 "$1"; key Return; }
# Tick the only topic, go past the time limit and "Označit vše" to
# "Začít zkoušení" and start.
start_test() {
    key space
    key Tab Tab Tab
    key space
}
KEYS
case $scenario in
whole_test) cat >>"$work/keys.sh" <<'KEYS'
# "Nastavení", "Hlásit počty po odpovědi". The menu at times closes as it
# opens while Orca takes in the new window; it is a window of its own, so the
# keys open it again until it shows.
menu_open() { [ "$(xdotool search --onlyvisible --class verzant 2>/dev/null | wc -l)" -gt 1 ]; }
for _ in 1 2 3 4 5; do
    key alt+n
    menu_open && break
done
menu_open || { echo "FAIL: the menu Nastavení did not open"; exit 1; }
key h
start_test
for _ in $(seq 1 20); do answer nikdo; done
sleep 3
KEYS
;;
results) cat >>"$work/keys.sh" <<'KEYS'
# Three wrong answers, two works skipped ("Neznámé dílo", Alt+D), seventeen
# good answers; the results window (F2) walked from its first line.
start_test
for _ in 1 2 3; do answer nikdo; done
key alt+d
key alt+d
for _ in $(seq 1 17); do answer Novak; done
key F2
sleep 1
key Down
key Down
key Down
key shift+Tab
key Down
key Down
key Escape
# A new test (Alt+Z) with one wrong answer: its only line is read as the
# window opens and on Down.
key alt+z
answer nikdo
for _ in $(seq 1 19); do answer Novak; done
key F2
sleep 1
key Down
key Escape
# The history (F4): its tests table, one Tab stop, walked with Down to the
# older test and back.
key F4
sleep 2
key Down
key Up
key Escape
# The help (F1) read with the caret: Down twice, then back to the top.
key F1
sleep 1
key Down
key Down
key ctrl+Home
key Escape
# Time for Orca to write out what it said last.
sleep 3
KEYS
;;
my_list) cat >>"$work/keys.sh" <<'KEYS'
# "Maturita", "Můj maturitní seznam…", opened again until the menu shows.
menu_open() { [ "$(xdotool search --onlyvisible --class verzant 2>/dev/null | wc -l)" -gt 1 ]; }
for _ in 1 2 3 4 5; do
    key alt+a
    menu_open && break
done
menu_open || { echo "FAIL: the menu Maturita did not open"; exit 1; }
key Return
sleep 2
# Typed into the search, the first work found is added by Enter; Down goes
# into the works found, and Enter adds the one reached.
key alt+h
xdotool type --delay 80 capek
sleep 1
key Return
key Down
key Down
key Return
key Down
key Return
# The rules: the count first, then down to the one of one author.
key alt+v
for _ in $(seq 1 8); do key Down; done
# Her list: the last work taken off by Delete.
key alt+m
key ctrl+End
key Delete
sleep 3
KEYS
;;
real_clock) cat >>"$work/keys.sh" <<'KEYS'
# A real-mode test on a clock of 65 seconds: two answers stored, back to the
# first, changed, forward and back again; the time asked for (F6); then the
# clock runs out.
start_test
answer Prvni
answer Druhy
key Up
key Up
key ctrl+a
xdotool type --delay 80 "Zmena"
sleep 1
key Down
key Up
key F6
sleep 60
KEYS
;;
mock_exam) cat >>"$work/keys.sh" <<'KEYS'
# Her list of three works, put into the history the program has opened.
for _ in $(seq 1 100); do
    sqlite3 "$WORK/app/historie.sqlite" "SELECT 1 FROM exam_list" >/dev/null 2>&1 && break
    sleep 0.1
done
user=$(id -un)
sqlite3 "$WORK/app/historie.sqlite" \
    "INSERT INTO exam_list VALUES ('$user', 1, 'Kniha 1'), ('$user', 2, 'Kniha 2'), ('$user', 3, 'Kniha 3')"
# "Maturita", "Zkouška nanečisto…"; the menu may close as it opens while Orca
# takes in the window, so it is opened until it shows.
menu_open() { [ "$(xdotool search --onlyvisible --class verzant 2>/dev/null | wc -l)" -gt 1 ]; }
for _ in 1 2 3 4 5; do
    key alt+a
    menu_open && break
done
key n
sleep 1
# Enter draws; the focus goes to the sheet's first part, ticked with Space.
key Return
key space
key F7
key F6
key F7
# The preparation cut short; the exam's minute runs out.
key alt+z
sleep 64
key Escape
key F4
sleep 2
key alt+z
sleep 3
KEYS
;;
esac

# "orca --replace" ends every other Orca of this user, and without it Orca
# will not start beside one: in a process namespace of its own it sees only
# this test's, and leaves the user's screen reader and other runs alone.
isolate=()
if unshare --pid --fork --mount-proc true 2>/dev/null; then
    isolate=(unshare --pid --fork --mount-proc)
fi
# Orca now and then hangs while it starts its registry and then says nothing
# at all; that is tried once more, from the same start.
for try in 1 2; do
    rm -f "$work/orca.log" "$work/app/config.ini" "$work/app"/historie.sqlite*
    [ -z "$settings" ] || printf '%s' "$settings" >"$work/app/config.ini"
    WORK=$work timeout "$session_seconds" "${isolate[@]}" dbus-run-session -- bash "$work/session.sh"
    status=$?
    speech=$(grep -a "SPEECH OUTPUT" "$work/orca.log" 2>/dev/null)
    [ -n "$speech" ] && break
    echo "Orca said nothing on try $try"
done
if [ -z "$speech" ]; then
    echo "FAIL: Orca said nothing (exit $status)"
    tail -40 "$work/orca.log" 2>/dev/null; cat "$work/orca.out" "$work/verzant.log"
    exit 1
fi
failed=0
# Each pattern (grep -E) must match a line Orca said.
expect() {
    local what=$1 pattern=$2
    if ! grep -qaE -- "$pattern" <<<"$speech"; then
        echo "FAIL: Orca did not say $what (/$pattern/)"
        failed=1
    fi
}
# Orca names a notification in the language of the desktop.
notice='(notification|oznámení)'
# The lines matching $2 that come after the first line matching $1.
after() { awk -v from="$1" 'found { print } $0 ~ from { found = 1 }' <<<"$speech" | grep -aE -- "$2"; }
case $scenario in
whole_test)
    for n in $(seq 1 20); do expect "work $n" "Dílo $n z 20: Kniha [0-9]"; done
    for n in 1 20; do expect "the counts after answer $n" "Špatně\. Dobře 0, špatně $n\."; done
    expect "the grade" "Známka 5"
    expect "the mode with the first work" "Klasický mód\. Dílo 1 z 20"
    if [ "$(grep -caE "Dílo 1 z 20" <<<"$speech")" -ne 1 ]; then
        echo "FAIL: Orca said the first work more than once"
        failed=1
    fi
    ;;
results)
    line='dílo - Kniha [0-9]+ - určeno +nikdo +\(správně: Novak\)'
    expect "the counts of the first results" "3 špatné odpovědi, 2 přeskočená díla\."
    for n in 1 2 3; do expect "wrong answer $n" "$notice $n\. $line"; done
    # Down at the last line says it again.
    if [ "$(grep -caE "$notice 3\. $line" <<<"$speech")" -lt 2 ]; then
        echo "FAIL: Orca did not say the last wrong answer again at the end of the list"
        failed=1
    fi
    if [ "$(grep -caE "$notice Kniha [0-9]+ \(Novak\)" <<<"$speech")" -lt 2 ]; then
        echo "FAIL: Orca did not say both skipped works"
        failed=1
    fi
    expect "the counts of the second results" "1 špatná odpověď, 0 přeskočených děl\."
    if [ "$(after "1 špatná odpověď" "$notice [0-9]+\. $line" | wc -l)" -lt 2 ]; then
        echo "FAIL: Orca did not say the only wrong answer on opening and on Down"
        failed=1
    fi
    expect "the history's newest test" "$notice Datum a čas: .*Dobře / špatně: 19 / 1, .*Známka: 1"
    expect "the history's older test on Down" "$notice Datum a čas: .*Dobře / špatně: 17 / 3, .*Známka: 2"
    if [ "$(grep -caE "$notice Komplikovaná jména pište podle následujících vzorů:" <<<"$speech")" -lt 2 ]; then
        echo "FAIL: Orca did not say the help's first line on opening and after Ctrl+Home"
        failed=1
    fi
    expect "the help's empty second line" "$notice prázdný řádek"
    ;;
my_list)
    expect "the first work added, its title's full stop not doubled" "Přidáno: R\.U\.R\. Vybráno 1 z 20 děl\."
    expect "the work reached by Down in the works found" "Dílo: Bílá nemoc"
    expect "the third work of one author added" "Přidáno: Matka\. Vybráno 3 z 20 děl\."
    expect "the rule of the count" "Pravidlo: Právě 20 děl.*Stav: nesplněno.*Chybí ještě 17 děl\."
    expect "the rule of one author" "Karel Čapek: máte 3 díla, smíte nejvýš 2\."
    expect "the work taken off" "Odebráno: Matka\. Vybráno 2 z 20 děl\."
    ;;
real_clock)
    expect "the mode in the title bar" "VERZANT \(reálný mód\)"
    expect "the mode with the first work" "Reálný mód\. Test na čas.*Dílo 1 z 20"
    expect "the second work with its stored answer" "Dílo 2 z 20: Kniha [0-9]+\. Uloženo: Druhy\."
    expect "the first work with its stored answer" "Dílo 1 z 20: Kniha [0-9]+\. Uloženo: Prvni\."
    expect "the first work with the changed answer" "Dílo 1 z 20: Kniha [0-9]+\. Uloženo: Zmena\."
    # Orca reads the field itself too, to its last letter.
    expect "the stored answer in the field, whole" "SPEECH OUTPUT: 'Druhy'"
    expect "the time asked for" "Čas do konce testu: 0 minut [0-9]+ sekund\."
    expect "the minute left" "Zbývá 1 minuta\."
    expect "the ten seconds left" "Zbývá 10 sekund\."
    expect "the end of the time" "Čas vypršel\."
    expect "the grade" "Známka 5"
    ;;
mock_exam)
    expect "the work drawn" "Vylosováno: Kniha [123]\. Autor[123]\. Příprava začíná, 1 minuta 2 sekundy\."
    expect "the part ticked" "Téma a motivy"
    expect "the pause" "Pozastaveno\. Do konce přípravy zbývá 1 minuta( [0-9]+ sekund[ay]?)?\."
    expect "the time asked for in the pause" "Do konce přípravy zbývá 1 minuta( [0-9]+ sekund[ay]?)?\. Pozastaveno\."
    expect "the going on" "Pokračuje příprava\."
    expect "the preparation's minute left" "Do konce přípravy zbývá 1 minuta\.'"
    expect "the exam begun" "Příprava ukončena\. Začíná zkouška, 1 minuta 1 sekunda\."
    expect "the exam's minute left" "Do konce zkoušky zbývá 1 minuta\.'"
    expect "the end" "Zkouška skončila\. Probráno 1 ze 7 částí osnovy\."
    expect "the rehearsal in the history" "$notice Datum: .*Dílo: Kniha [123] \(Autor[123]\), Probráno: 1 ze 7"
    ;;
esac
if [ $failed -ne 0 ]; then
    echo "What Orca said:"
    echo "$speech"
fi
exit $failed
