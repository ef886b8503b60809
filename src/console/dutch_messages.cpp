// SPDX-License-Identifier: GPL-2.0-or-later
// Copyright (C) 2026 the Letterjagt team
// The Dutch catalogue built into the program: po/nl.po as msgfmt compiles
// it, made into an array at build time (po/messages.cmake).
#include "console/messages.h"

namespace lj {

extern const std::uint8_t kDutchCatalogue[];
extern const std::size_t kDutchCatalogueSize;

const Messages& Dutch() {
    static const Catalogue dutch({kDutchCatalogue, kDutchCatalogueSize});
    return dutch;
}

}  // namespace lj
