#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server with the openbox window manager, for
# the tests that need a real one.  Exit code 77 (skipped) when Xvfb, openbox or
# xdotool is not installed.
#   under_openbox.sh COMMAND [ARGUMENT]...
set -u
for tool in Xvfb openbox xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
log=$(mktemp)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -f "$log"' EXIT
display=:$((200 + RANDOM % 200))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
export DISPLAY=$display
for _ in $(seq 1 200); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "FAIL: the X server $display did not start"
    cat "$log"
    exit 1
fi
openbox >>"$log" 2>&1 &
# openbox owns the window manager selection once it runs.
for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# A session bus of its own, as a desktop has: without one, libdbus tries to
# autolaunch a bus through dbus-launch, and its failure leaks a buffer that
# the sanitizer build reports.
if command -v dbus-run-session >/dev/null; then
    dbus-run-session -- "$@"
else
    "$@"
fi
