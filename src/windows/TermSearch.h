#pragma once

#include <QString>

class Dialogs;
class QWidget;
class ShownTerm;

namespace dictionary {
struct TermEntry;
}

namespace TermSearch {

// Looks the already folded `text` up by its exact headword and puts a hit on show in `term`.
// Gives the entry found, or nullptr; a miss changes nothing.
const dictionary::TermEntry* showHeadword(ShownTerm& term, const QString& text);

// The search dialog's search: showHeadword, then, when the explanation field is empty (typing
// empties it), says in a message box over `parent` that `text` was not found. Gives the entry
// found, or nullptr.
const dictionary::TermEntry* lookUp(ShownTerm& term, Dialogs& dialogs, const QString& text,
                                    QWidget* parent);

// The search's not-found message for the folded `text`, in a message box over `parent`.
void sayNotFound(Dialogs& dialogs, const QString& text, QWidget* parent);

} // namespace TermSearch
