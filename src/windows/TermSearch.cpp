/*
 * Looks a folded search text up by its exact headword and shows a hit through the ShownTerm.
 * lookUp then reports a miss in a message box, judging it by an empty explanation field rather
 * than by the entry pointer. That test works only because typing in the search box empties the
 * fields first.
 */
#include "TermSearch.h"

#include "Dialogs.h"
#include "SearchQuery.h"
#include "ShownTerm.h"
#include "TermLookup.h"
#include "Utf16Text.h"

namespace TermSearch {

const dictionary::TermEntry* showHeadword(ShownTerm& term, const QString& text)
{
    const std::u16string_view headword = toView(text);
    const dictionary::TermEntry* entry = dictionary::findByHeadword(headword);
    // On a miss nothing is written, so the fields keep whatever they held.
    if (entry)
        dictionary::showEntry(term, *entry, headword);
    return entry;
}

const dictionary::TermEntry* lookUp(ShownTerm& term, Dialogs& dialogs, const QString& text,
                                    QWidget* parent)
{
    const dictionary::TermEntry* entry = showHeadword(term, text);
    // Typing empties the explanation, and every entry has one: an empty field means a miss.
    if (term.explanationText().isEmpty())
        sayNotFound(dialogs, text, parent);
    return entry;
}

void sayNotFound(Dialogs& dialogs, const QString& text, QWidget* parent)
{
    dialogs.showMessage(parent, QStringLiteral("Vantrel用語"),
                        SearchQuery::shownInMessage(text) +
                            QStringLiteral("は見つかりませんでした。"));
}

} // namespace TermSearch
