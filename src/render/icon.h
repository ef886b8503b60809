// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The game's icon: the title screen's block letters L and J, white on its
// blue, inside a border of its red shading, drawn by the VGA renderer. The
// window's title bar and the desktop's installed icons both show it.
#pragma once

#include <cstdint>
#include <vector>

#include "render/font.h"

namespace lj::vga {

// The icon drawn at 128 pixels square, the size it is designed at.
constexpr int kIconDesignSize = 128;

// The icon as `size` x `size` pixels (0xAABBGGRR, as vga::Picture), scaled
// from the design size by averaging the area each pixel covers, so that the
// blocks stay crisp where the sizes divide and only blend at their edges.
std::vector<std::uint32_t> DrawIcon(const Font& font, int size);

}  // namespace lj::vga
