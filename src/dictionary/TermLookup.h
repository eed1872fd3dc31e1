#pragma once

#include "TermEntry.h"

#include <string_view>

namespace dictionary {

// Exact whole-text lookups: the same UTF-16 code units in the same order, nothing folded,
// trimmed or normalised. Each returns the one matching entry of the table, or nullptr.
const TermEntry* findByLabel(std::u16string_view label);
const TermEntry* findByHeadword(std::u16string_view headword);

} // namespace dictionary
