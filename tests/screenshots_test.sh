#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
#
# The screenshots the README and the metadata show are those the game makes
# now (make screenshots writes them anew), and they tell viewers that the
# 720x400 pixels are meant for 4:3 (pHYs straight after IHDR: 27 across to
# 20 down, no unit).
#   screenshots_test.sh PICTURES_TOOL SCREENSHOT_DIR
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" screenshots "$work"
for shot in title search answer results; do
    cmp -s "$work/$shot.png" "$2/$shot.png" || { echo "FAIL: $2/$shot.png is out of date: run make screenshots"; exit 1; }
    phys=$(od -A n -t x1 -j 33 -N 21 "$2/$shot.png" | tr -d ' \n')
    [ "$phys" = 00000009704859730000001b0000001400dadd033f ] || { echo "FAIL: $2/$shot.png does not say its pixels are for 4:3"; exit 1; }
done
