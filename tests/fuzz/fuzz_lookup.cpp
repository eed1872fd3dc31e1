// Any UTF-16 text given to the lookups: no crash, and a hit is always an exact match.

#include "TermLookup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes as UTF-16 code units, lone surrogates and all.
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const std::u16string_view text(units.data(), units.size());

    if (const dictionary::TermEntry* e = dictionary::findByLabel(text); e && e->indexLabel != text)
        std::abort();
    if (const dictionary::TermEntry* e = dictionary::findByHeadword(text); e && e->headword != text)
        std::abort();
    return 0;
}
