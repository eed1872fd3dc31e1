#pragma once

#include "TermEntry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace dictionary {

// The most entries a match gives: about what a desktop's search shows of one provider.
inline constexpr std::size_t kMostMatches = 5;

// A query longer than this can match nothing: no headword, label or reading is as long.
inline constexpr std::size_t kLongestMatchable = 64;

// How an entry was matched, best first.
enum class MatchKind { Exact, Prefix, Reading };

struct TermMatch {
    const TermEntry* entry;
    MatchKind kind;
};

// The entries that a typed query names, for the desktop's own search, best first:
//   1. a headword or an index label equal to the query;
//   2. a headword or an index label that begins with the query, in index order;
//   3. a reading that begins with the query, in index order.
// Hiragana count as the katakana of the same sound on both sides (きゃっしゅ finds
// キャッシュメモリ), everything else is compared as it stands, so the query comes already folded as
// the search box folds it (SearchQuery). Each entry is given once, at its best place; at most
// kMostMatches of them. The empty query, and one longer than any key, match nothing.
std::vector<TermMatch> matchTerms(std::u16string_view query);

} // namespace dictionary
