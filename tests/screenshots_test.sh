#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
#
# The screenshots the README and the metadata show are those the game makes
# now (make screenshots writes them anew).
#   screenshots_test.sh PICTURES_TOOL SCREENSHOT_DIR
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" screenshots "$work"
for shot in title search answer results; do
    cmp -s "$work/$shot.png" "$2/$shot.png" || { echo "FAIL: $2/$shot.png is out of date: run make screenshots"; exit 1; }
done
