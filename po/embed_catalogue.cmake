# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
# Writes the compiled catalogue IN (a .mo file) into OUT as the C++ array
# NAME, with NAME##Size its length (cmake -P).
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Made at build time from ${SOURCE}; not to be edited.\n#include <cstddef>\n#include <cstdint>\n\n"
  "namespace lj {\n\nextern const std::uint8_t ${NAME}[] = {\n${bytes}\n};\nextern const std::size_t ${NAME}Size = ${size};\n\n}  // namespace lj\n")
