#include "KRunnerProvider.h"

#include "BusNames.h"
#include "ForwardedRequests.h"
#include "SearchResults.h"

KRunnerProvider::KRunnerProvider(ForwardedRequests& forward, QObject* parent)
    : QObject(parent)
    , m_forward(forward)
{
    registerRunnerTypes();
}

QList<RunnerMatch> KRunnerProvider::Match(const QString& query)
{
    emit called();
    // KRunner passes the line as typed; SearchResults takes words and joins them with spaces.
    const QList<SearchResults::Result> results = SearchResults::find({query});
    QList<RunnerMatch> matches;
    for (qsizetype i = 0; i < results.size(); ++i) {
        const SearchResults::Result& result = results.at(i);
        const std::optional<SearchResults::Shown> shown = SearchResults::describe(result.id);
        if (!shown)
            continue;
        RunnerMatch match;
        match.id = result.id;
        match.text = shown->name;
        match.iconName = BusNames::iconName();
        // The headword typed whole is an exact match; all keep their order by falling relevance.
        match.type = result.exact ? RunnerMatch::kExactMatch : RunnerMatch::kPossibleMatch;
        match.relevance = 1.0 - 0.1 * static_cast<double>(i);
        match.properties = {{QStringLiteral("subtext"), shown->description},
                            // Only the default action: choosing the match shows the term.
                            {QStringLiteral("actions"), QStringList()}};
        matches << match;
    }
    return matches;
}

QList<RunnerAction> KRunnerProvider::Actions()
{
    emit called();
    return {};
}

void KRunnerProvider::Run(const QString& matchId, const QString& actionId)
{
    emit called();
    if (!actionId.isEmpty() || !SearchResults::describe(matchId)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such match or action"));
        return;
    }
    m_forward.send(BusNames::showTerm(), matchId, {});
}

void KRunnerProvider::Teardown()
{
    // The runner keeps nothing between queries, so a finished session leaves nothing to drop.
    emit called();
}
