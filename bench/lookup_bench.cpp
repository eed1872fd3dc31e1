// Time of one exact lookup, by index label and by headword, over the texts of all 447 entries
// (hits) and over 447 texts that name no entry (misses). Each iteration is one lookup; the
// queries are taken in turn, so every entry counts alike.

#include "TermLookup.h"
#include "TermTable.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Lookup = const dictionary::TermEntry* (*)(std::u16string_view);
using Key = std::u16string_view dictionary::TermEntry::*;

// Every entry's own text, or that text with its last code unit moved on until nothing matches:
// a near miss of the same length, which hashes and compares like a real query.
std::vector<std::u16string> queries(Key key, Lookup lookup, bool misses)
{
    std::vector<std::u16string> texts;
    for (const dictionary::TermEntry& entry : dictionary::termTable()) {
        std::u16string text(entry.*key);
        while (misses && lookup(text))
            ++text.back();
        texts.push_back(std::move(text));
    }
    return texts;
}

template <Lookup lookup> void lookups(benchmark::State& state, Key key, bool misses)
{
    const std::vector<std::u16string> texts = queries(key, lookup, misses);
    for (const std::u16string& text : texts) {
        if ((lookup(text) == nullptr) != misses) {
            state.SkipWithError("a query found the wrong thing");
            return;
        }
    }
    std::vector<std::u16string_view> views(texts.begin(), texts.end());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(views[i]));
        if (++i == views.size())
            i = 0;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    using dictionary::TermEntry;
    benchmark::RegisterBenchmark("findByLabel/hit", lookups<dictionary::findByLabel>,
                                 &TermEntry::indexLabel, false);
    benchmark::RegisterBenchmark("findByLabel/miss", lookups<dictionary::findByLabel>,
                                 &TermEntry::indexLabel, true);
    benchmark::RegisterBenchmark("findByHeadword/hit", lookups<dictionary::findByHeadword>,
                                 &TermEntry::headword, false);
    benchmark::RegisterBenchmark("findByHeadword/miss", lookups<dictionary::findByHeadword>,
                                 &TermEntry::headword, true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
