#pragma once

#include "TermEntry.h"

#include <cstddef>
#include <span>

namespace dictionary {

inline constexpr std::size_t kTermCount = 447;

// All entries in index order (the order the index window lists them). Position n (1..447)
// is termTable()[n - 1]. The table lives in static storage from start-up to exit.
std::span<const TermEntry, kTermCount> termTable();

} // namespace dictionary
