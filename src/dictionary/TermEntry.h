#pragma once

#include <string_view>

namespace dictionary {

// One dictionary entry. The texts are UTF-16 views of string literals built into the program,
// so an entry costs nothing to create and the whole table is constant-initialised.
struct TermEntry {
    std::u16string_view headword;   // the term itself; the search dialog matches it
    std::u16string_view indexLabel; // what the index lists; equal to headword in all but 14 entries
    std::u16string_view reading;    // how the term is read; empty in 13 entries
    std::u16string_view explanation; // one paragraph of Japanese prose, never empty
};

} // namespace dictionary
