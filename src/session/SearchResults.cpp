/*
 * Finds the entries that typed words name, by folding the words as the search box does and
 * matching them against the term table. Also describes an entry found by its headword.
 */
#include "SearchResults.h"

#include "SearchQuery.h"
#include "TermLookup.h"
#include "TermMatch.h"
#include "Utf16Text.h"

namespace SearchResults {

namespace {

// The explanation's first sentence, up to its first "。"; the whole explanation when it has none.
QString firstSentence(std::u16string_view explanation)
{
    const std::size_t end = explanation.find(u'。');
    // end + 1 keeps the "。" itself.
    const QString sentence =
        toQString(end == std::u16string_view::npos ? explanation : explanation.substr(0, end + 1));
    return sentence.trimmed(); // two explanations begin with an ideographic space
}

} // namespace

QList<Result> find(const QStringList& words)
{
    // Each word counts its length plus one separator: "ab" and "cde" give 3 + 4 = 7. Once the sum
    // passes kLongestQuery, the result is empty before any folding. No words give 0 and pass.
    qsizetype length = 0;
    for (const QString& word : words) {
        length += word.size() + 1;
        if (length > kLongestQuery)
            return {};
    }
    QList<Result> results;
    for (const dictionary::TermMatch& match :
         dictionary::matchTerms(toView(SearchQuery::foldedWords(words))))
        results.append(
            {toQString(match.entry->headword), match.kind == dictionary::MatchKind::Exact});
    return results;
}

QStringList idsFor(const QStringList& words)
{
    QStringList ids;
    for (const Result& result : find(words))
        ids << result.id;
    return ids;
}

std::optional<Shown> describe(const QString& id)
{
    // The id is looked up as given, without folding, so only an exact headword finds an entry.
    const dictionary::TermEntry* entry = dictionary::findByHeadword(toView(id));
    if (!entry)
        return std::nullopt;
    const QString sentence = firstSentence(entry->explanation);
    // With a reading, the description is "reading：sentence", joined by a full-width colon; without
    // one, it is the sentence alone.
    return Shown{toQString(entry->headword),
                 entry->reading.empty()
                     ? sentence
                     : toQString(entry->reading) + QStringLiteral("：") + sentence};
}

} // namespace SearchResults
