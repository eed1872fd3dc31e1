#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a desktop's search gets of the dictionary, whichever desktop asks: the results for the
// words typed (matched as TermMatch says, after the search box's folding), and what each result
// shows. A result's id is its entry's headword, so an id means the same entry in every call and
// every run, and choosing it looks the headword up as the search dialog would.
namespace SearchResults {

// Typed text longer than this, counted over all its words, names no entry: it is turned away
// before it is folded, so a megabyte of text costs no more than a long word.
inline constexpr qsizetype kLongestQuery = 1024;

struct Result {
    QString id;
    bool exact; // the words are the headword or the index label, not only its beginning
};
// The entries that the words name, best first.
QList<Result> find(const QStringList& words);
// Their ids alone.
QStringList idsFor(const QStringList& words);

struct Shown {
    QString name;        // the headword
    QString description; // the reading and the first sentence of the explanation
};
// What the result `id` shows; nothing for an id that is no headword.
std::optional<Shown> describe(const QString& id);

} // namespace SearchResults
