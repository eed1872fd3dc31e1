#pragma once

#include <QString>
#include <QStringList>

// What happens to a term on its way to the headword lookup, wherever it comes from: the search
// box and the command line both fold it the same way, and show it the same way when it is not
// found. Widget-free, so the command line can use it before any window system is touched.
namespace SearchQuery {

// The text as the search box holds it: full-width ASCII forms and the ideographic space become
// ASCII, then a-z become A-Z; every other character (kana, kanji, Ⅱ) stays. The length and every
// position in the text are kept.
QString folded(QString text);

// Words typed into a desktop's search, as one query: folded as above, then joined by single
// spaces, white space around and between them (the ideographic space included) counting as one.
QString foldedWords(const QStringList& words);

// The query as a not-found message shows it: at most its first 40 characters, then "…", so that a
// huge pasted text neither stretches the message off the screen nor is laid out whole.
QString shownInMessage(const QString& query);

} // namespace SearchQuery
