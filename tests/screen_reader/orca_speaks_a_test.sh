#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole test taken with the keyboard while the Orca screen reader runs: on
# its own X server with openbox and a D-Bus session, Orca writes what it would
# say into its debug file, and the test checks that it names every work, the
# counts after an answer (asked for in the menu) and the grade.
#   orca_speaks_a_test.sh PROGRAM
# Exit code 77 (skipped) when a piece of the desktop is not installed.
set -u
program=$(realpath "$1")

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

# A portable copy of the program with a works database of exactly 20 works.
cp "$program" "$work/app/verzant"
{
    printf -- '-*-\r\nČeská literatura\r\n'
    for n in $(seq 1 20); do printf '++\r\nKniha %s\r\nAutor%s\r\n\r\n' "$n" "$n"; done
} | iconv -f UTF-8 -t CP1250 >"$work/app/verzant.ini"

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
for _ in $(seq 1 100); do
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
    window=$(xdotool search --onlyvisible --name '^VERZANT$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the program's window did not appear"; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 2
# Orca keeps its debug file in a buffer, so the keys come at a pace that
# leaves it time to speak, rather than waiting for its lines.
key() { xdotool key --clearmodifiers "$@"; sleep 1; }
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
# Tick the only topic, go past the time limit and "Označit vše" to
# "Začít zkoušení" and start.
key space
key Tab Tab Tab
key space
for _ in $(seq 1 20); do
    xdotool type --delay 80 "nikdo"
    key Return
done
sleep 3
KEYS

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
    WORK=$work timeout 140 "${isolate[@]}" dbus-run-session -- bash "$work/session.sh"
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
for n in $(seq 1 20); do
    if ! grep -qa "Dílo $n z 20: Kniha [0-9]" <<<"$speech"; then
        echo "FAIL: Orca did not name work $n"
        failed=1
    fi
done
for n in 1 20; do
    if ! grep -qa "Špatně. Dobře 0, špatně $n\." <<<"$speech"; then
        echo "FAIL: Orca did not say the counts after answer $n"
        failed=1
    fi
done
if ! grep -qa "Známka 5" <<<"$speech"; then
    echo "FAIL: Orca did not say the grade"
    failed=1
fi
if [ $failed -ne 0 ]; then
    echo "What Orca said:"
    echo "$speech"
fi
exit $failed
