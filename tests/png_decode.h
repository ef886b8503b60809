// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// A PNG reader for the tests, written from the PNG standard rather
// than from our encoder: every colour type and bit depth, the five filters,
// Adam7 interlacing and transparency; ancillary chunks are passed over,
// and whatever the standard does not allow is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lj::test {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // as vga::Picture: 0xAABBGGRR, 8 bits each
};

// Nothing, with `error` set, for a file that is no valid PNG.
std::optional<DecodedPng> DecodePng(std::span<const std::uint8_t> file, std::string& error);

}  // namespace lj::test
