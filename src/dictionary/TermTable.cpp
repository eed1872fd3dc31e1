#include "TermTable.h"

#include "TermTableData.h"

#include <algorithm>
#include <array>

namespace dictionary {

namespace {

// Everything below is evaluated by the compiler: a table that breaks one of these rules does
// not build, so the program never has to check its own data at run time.

static_assert(kTermEntries.size() == kTermCount);

constexpr bool allTextsPresent()
{
    return std::ranges::all_of(kTermEntries, [](const TermEntry& e) {
        return !e.headword.empty() && !e.indexLabel.empty() && !e.explanation.empty();
    });
}
static_assert(allTextsPresent(), "every entry needs a headword, a label and an explanation");

constexpr bool explanationsAreOneLine()
{
    return std::ranges::none_of(kTermEntries, [](const TermEntry& e) {
        return e.explanation.find_first_of(u"\t\r\n") != std::u16string_view::npos;
    });
}
static_assert(explanationsAreOneLine(), "an explanation holds no tab and no line break");

constexpr std::size_t countIf(auto pred)
{
    return static_cast<std::size_t>(std::ranges::count_if(kTermEntries, pred));
}
static_assert(countIf([](const TermEntry& e) { return e.reading.empty(); }) == 13);
static_assert(countIf([](const TermEntry& e) { return e.indexLabel != e.headword; }) == 14);

// No two entries share a headword or a label, and no label is another entry's headword, so
// each lookup finds at most one entry. Sort every key with its owner and look for equal
// neighbours that belong to different entries.
constexpr bool keysAreUnique()
{
    struct Key {
        std::u16string_view text;
        std::size_t owner;
    };
    std::array<Key, 2 * kTermCount> keys{};
    for (std::size_t i = 0; i < kTermCount; ++i) {
        keys[2 * i] = {kTermEntries[i].headword, i};
        keys[2 * i + 1] = {kTermEntries[i].indexLabel, i};
    }
    std::ranges::sort(keys, {}, &Key::text);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].text == keys[i - 1].text && keys[i].owner != keys[i - 1].owner)
            return false;
    }
    return true;
}
static_assert(keysAreUnique(), "headwords and labels must identify one entry each");

} // namespace

std::span<const TermEntry, kTermCount> termTable()
{
    return kTermEntries;
}

} // namespace dictionary
