# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
# Writes the bytes of the file IN as a C++ array into OUT (cmake -P).
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Made at build time from ${SOURCE}; not to be edited.\n#include <cstddef>\n#include <cstdint>\n\n"
  "extern const std::uint8_t kLetterjagtFont[] = {\n${bytes}\n};\nextern const std::size_t kLetterjagtFontSize = ${size};\n")
