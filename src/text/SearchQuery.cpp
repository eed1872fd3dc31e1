#include "SearchQuery.h"

#include "FullWidthAscii.h"

namespace SearchQuery {

QString folded(QString text)
{
    text = foldFullWidthAscii(std::move(text));
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

QString foldedWords(const QStringList& words)
{
    return folded(words.join(QLatin1Char(' '))).simplified();
}

QString shownInMessage(const QString& query)
{
    constexpr qsizetype kShown = 40;
    qsizetype end = 0;
    for (qsizetype shown = 0; shown < kShown && end < query.size(); ++shown)
        end += query.at(end).isHighSurrogate() && end + 1 < query.size() ? 2 : 1;
    return end < query.size() ? query.left(end) + QChar(0x2026) : query;
}

} // namespace SearchQuery
