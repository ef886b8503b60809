# SPDX-License-Identifier: GPL-2.0-or-later
# Copyright (C) 2026 the Letterjagt team
# Writes the bytes of the file IN into OUT as the C++ array lj::NAME, with
# lj::NAME##Size its length; SOURCE names where they came from (cmake -P).
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}" "// Made at build time from ${SOURCE}; not to be edited.\n#include <cstddef>\n#include <cstdint>\n\n"
  "namespace lj {\n\nextern const std::uint8_t ${NAME}[] = {\n${bytes}\n};\nextern const std::size_t ${NAME}Size = ${size};\n\n}  // namespace lj\n")
