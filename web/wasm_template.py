# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
# Moves the game's wasm out of the page's script, where emscripten's
# SINGLE_FILE link writes it as a base64 data: URL in a string, into a
# <template id="wasm"> just before the script, deflated (raw DEFLATE) and
# then base64:
#   python3 wasm_template.py PAGE
# There the page has the bytes from the first line of its script on, and
# compiles them while the rest of its script and emscripten's run
# (web/game.js), where emscripten would fetch them as a data: URL only
# once its own code runs; and a browser parses a template's text in half
# the time of a string that long in a script (on a first visit: 2.9 ms
# against 5.7). Deflated, the page is half as large (gzip finds little to
# take out of base64 text), has less text to parse and to decode, and the
# browser inflates the bytes as it compiles them. The script keeps an
# empty string in the data URL's place.
import base64
import os
import re
import sys
import zlib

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
deflate = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
deflated = deflate.compress(base64.b64decode(wasm.group(1))) + deflate.flush()
page = (page[:script] + f'<template id="wasm">{base64.b64encode(deflated).decode("ascii")}</template>\n' +
        page[script:wasm.start()] + '""' + page[wasm.end():])

with open(path + '.tmp', 'w', encoding='utf-8') as f:
    f.write(page)
os.replace(path + '.tmp', path)
