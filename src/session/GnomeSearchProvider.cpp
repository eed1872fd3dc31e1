#include "GnomeSearchProvider.h"

#include "BusNames.h"
#include "ForwardedRequests.h"
#include "SearchResults.h"

#include <QDBusMetaType>

GnomeSearchProvider::GnomeSearchProvider(ForwardedRequests& forward, QObject* parent)
    : QObject(parent)
    , m_forward(forward)
{
    qDBusRegisterMetaType<QList<QVariantMap>>(); // aa{sv}, the metas
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms)
{
    emit called();
    return SearchResults::idsFor(terms);
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList& previousResults,
                                                       const QStringList& terms)
{
    // A longer query is matched afresh: with the results cut to a handful, the best ones for
    // it need not be among the earlier ones.
    Q_UNUSED(previousResults);
    emit called();
    return SearchResults::idsFor(terms);
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& identifiers)
{
    emit called();
    QList<QVariantMap> metas;
    for (const QString& id : identifiers) {
        // An id that no call of ours gave is left out: the shell shows what it gets.
        const std::optional<SearchResults::Shown> shown = SearchResults::describe(id);
        if (!shown)
            continue;
        metas << QVariantMap{{QStringLiteral("id"), id},
                             {QStringLiteral("name"), shown->name},
                             {QStringLiteral("description"), shown->description},
                             {QStringLiteral("gicon"), BusNames::iconName()}};
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& identifier, const QStringList& terms,
                                         uint timestamp)
{
    Q_UNUSED(terms);
    emit called();
    if (!SearchResults::describe(identifier)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such result"));
        return;
    }
    m_forward.send(BusNames::showTerm(), identifier, platformData(timestamp));
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint timestamp)
{
    emit called();
    // The words as typed, joined as the shell split them; the search box folds them itself, and
    // the copy cuts a long text as it cuts a term.
    QString text;
    for (const QString& term : terms) {
        if (text.size() > SearchResults::kLongestQuery)
            break;
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + term;
    }
    m_forward.send(BusNames::search(), text.left(SearchResults::kLongestQuery),
                   platformData(timestamp));
}

// The shell gives the time of the user's click; an X11 startup id of the form "_TIME<time>"
// carries it to the window system, as launchers without a startup notification do.
QVariantMap GnomeSearchProvider::platformData(uint timestamp)
{
    QVariantMap data;
    if (timestamp != 0)
        data.insert(QStringLiteral("desktop-startup-id"), QStringLiteral("_TIME%1").arg(timestamp));
    return data;
}
