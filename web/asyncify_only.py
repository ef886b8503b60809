# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
# Runs a link of the page with -sASYNCIFY_ADVISE and writes the functions
# the page's Asyncify is to instrument, one a line, for -sASYNCIFY_ONLY:
#   python3 asyncify_only.py LIST em++ ... (the link command)
# Asyncify's own analysis must take every indirect call and every call
# through a JavaScript exception wrapper as one that may wait, so it would
# instrument the C library and most of the C++ library too. Of what it
# names, only the program's own functions (and main, the std::function
# wrappers that may run a handler of ours, and the dynCall glue) can be
# on the stack while the page waits.
import os
import re
import subprocess
import sys

out, command = sys.argv[1], sys.argv[2:]
# One thread, so that the lines of the advice do not run into each other.
env = dict(os.environ, BINARYEN_CORES='1')
link = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
if link.returncode != 0:
    sys.stdout.write(link.stdout)
    sys.exit(link.returncode)

# "[asyncify] NAME can change the state due to REASON", NAME escaped as
# in the wasm name section (\28 for '(' ...); the list wants it plain.
names = set()
for line in link.stdout.splitlines():
    m = re.fullmatch(r'\[asyncify\] (.+) can change the state due to .+', line)
    if m:
        names.add(re.sub(r'\\([0-9a-f]{2})', lambda h: chr(int(h.group(1), 16)), m.group(1)))


def ours(name):
    return ('lj::' in name or name in ('main', '__original_main') or name.startswith(('std::__2::function<', 'std::__2::__function::'))
            or 'dynCall_' in name)


# emcc reads a '.' in the list as a space; the names that have one (a
# second function of the same name ends in .1) are given as a pattern.
kept = sorted({n.replace('.', '*') for n in names if ours(n)})
if not any('WaitUntil' in n for n in kept):
    sys.exit('asyncify_only.py: the advice names no wait of the page: ' + link.stdout[-2000:])
with open(out, 'w') as f:
    f.write(''.join(n + '\n' for n in kept))
