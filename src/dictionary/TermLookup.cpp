#include "TermLookup.h"

#include "TermTableData.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dictionary {

namespace {

// Both lookups go through open-addressing hash tables that the compiler builds from the term
// table, so a lookup costs one hash of the query and a probe or two, and start-up builds nothing.

constexpr std::size_t kSlots = 1024; // a power of two, a little over twice the entry count
static_assert(kSlots > 2 * kTermEntries.size());

constexpr std::uint32_t hashText(std::u16string_view text)
{
    std::uint32_t h = 2166136261u; // FNV-1a over the UTF-16 code units
    for (char16_t c : text) {
        h ^= static_cast<std::uint32_t>(c);
        h *= 16777619u;
    }
    return h;
}

using Key = std::u16string_view TermEntry::*;
using Slots = std::array<std::uint16_t, kSlots>; // 0: free; otherwise table position + 1

constexpr Slots buildSlots(Key key)
{
    Slots slots{};
    for (std::size_t i = 0; i < kTermEntries.size(); ++i) {
        std::size_t slot = hashText(kTermEntries[i].*key) & (kSlots - 1);
        while (slots[slot] != 0)
            slot = (slot + 1) & (kSlots - 1);
        slots[slot] = static_cast<std::uint16_t>(i + 1);
    }
    return slots;
}

constexpr std::size_t longestKey(Key key)
{
    std::size_t longest = 0;
    for (const TermEntry& e : kTermEntries)
        longest = std::max(longest, (e.*key).size());
    return longest;
}

constinit const Slots kByLabel = buildSlots(&TermEntry::indexLabel);
constinit const Slots kByHeadword = buildSlots(&TermEntry::headword);
constexpr std::size_t kLongestLabel = longestKey(&TermEntry::indexLabel);
constexpr std::size_t kLongestHeadword = longestKey(&TermEntry::headword);

const TermEntry* find(const Slots& slots, Key key, std::size_t longest, std::u16string_view text)
{
    if (text.size() > longest) // also keeps huge queries from being hashed at all
        return nullptr;
    for (std::size_t slot = hashText(text) & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
        const std::uint16_t position = slots[slot];
        if (position == 0)
            return nullptr;
        const TermEntry& entry = kTermEntries[position - 1];
        if (entry.*key == text)
            return &entry;
    }
}

} // namespace

const TermEntry* findByLabel(std::u16string_view label)
{
    return find(kByLabel, &TermEntry::indexLabel, kLongestLabel, label);
}

const TermEntry* findByHeadword(std::u16string_view headword)
{
    return find(kByHeadword, &TermEntry::headword, kLongestHeadword, headword);
}

} // namespace dictionary
