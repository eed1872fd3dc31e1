#include "TermMatch.h"

#include "TermTable.h"

#include <algorithm>

namespace dictionary {

namespace {

// Hiragana as the katakana of the same sound: ぁ..ゖ become ァ..ヶ, ゝ and ゞ become ヽ and ヾ.
constexpr char16_t asKatakana(char16_t c)
{
    constexpr char16_t kShift = u'ァ' - u'ぁ';
    if ((c >= u'ぁ' && c <= u'ゖ') || c == u'ゝ' || c == u'ゞ')
        return static_cast<char16_t>(c + kShift);
    return c;
}
static_assert(asKatakana(u'き') == u'キ' && asKatakana(u'ゃ') == u'ャ' &&
              asKatakana(u'ー') == u'ー');

// Whether `key` begins with `query` (the whole of it when `whole`), kana of either kind alike.
bool keyMatches(std::u16string_view key, std::u16string_view query, bool whole)
{
    if (key.size() < query.size() || (whole && key.size() != query.size()))
        return false;
    return std::equal(query.begin(), query.end(), key.begin(),
                      [](char16_t q, char16_t k) { return asKatakana(q) == asKatakana(k); });
}

} // namespace

std::vector<TermMatch> matchTerms(std::u16string_view query)
{
    std::vector<TermMatch> found;
    if (query.empty() || query.size() > kLongestMatchable)
        return found;
    const auto add = [&found](const TermEntry& entry, MatchKind kind) {
        if (found.size() < kMostMatches &&
            std::ranges::find(found, &entry, &TermMatch::entry) == found.end())
            found.push_back({&entry, kind});
    };
    const auto namedBy = [&query](const TermEntry& entry, bool whole) {
        return keyMatches(entry.headword, query, whole) ||
               keyMatches(entry.indexLabel, query, whole);
    };
    // Three passes over 447 entries, each comparing a few characters: no index is needed.
    for (const TermEntry& entry : termTable()) {
        if (namedBy(entry, true))
            add(entry, MatchKind::Exact);
    }
    for (const TermEntry& entry : termTable()) {
        if (namedBy(entry, false))
            add(entry, MatchKind::Prefix);
    }
    for (const TermEntry& entry : termTable()) {
        if (keyMatches(entry.reading, query, false))
            add(entry, MatchKind::Reading);
    }
    return found;
}

} // namespace dictionary
