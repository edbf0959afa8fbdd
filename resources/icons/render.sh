#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Verzant developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's icon at the sizes the desktop asks for. Run once after
# changing the SVG; the PNGs are committed.
set -eu
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" example.verzant.Verzant.svg -o "verzant-$size.png"
done
