# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
# Moves the game's wasm out of the page's script, where emscripten's
# SINGLE_FILE link writes it as a base64 data: URL in a string, into a
# <template id="wasm"> just before the script:
#   python3 wasm_template.py PAGE
# There the page has the bytes from the first line of its script on, and
# compiles them while the rest of its script and emscripten's run
# (web/game.js), where emscripten would fetch them as a data: URL only
# once its own code runs; and a browser parses a template's text in half
# the time of a string that long in a script (on a first visit: 2.9 ms
# against 5.7). The script keeps an empty string in its place.
import os
import re
import sys

path = sys.argv[1]
with open(path, encoding='utf-8') as f:
    page = f.read()

found = list(re.finditer(r'"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)"', page))
if not found and '<template id="wasm">' in page:
    sys.exit(0)  # moved already
if len(found) != 1:
    sys.exit(f'{path}: {len(found)} wasm data URLs in the script where one was expected')
wasm = found[0]
script = page.rfind('<script', 0, wasm.start())
if script < 0:
    sys.exit(f'{path}: the wasm is not in a script')
page = (page[:script] + f'<template id="wasm">{wasm.group(1)}</template>\n' + page[script:wasm.start()] + '""' +
        page[wasm.end():])

with open(path + '.tmp', 'w', encoding='utf-8') as f:
    f.write(page)
os.replace(path + '.tmp', path)
