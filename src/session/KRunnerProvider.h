#pragma once

#include "RunnerMatch.h"

#include <QDBusContext>
#include <QObject>

class ForwardedRequests;

// KDE's D-Bus runner interface, org.kde.krunner1, as KRunner calls it while the user types: the
// same results as the GNOME provider gives (exact matches marked as such, the rest in order of
// falling relevance), and Run, which passes the chosen result on to the running copy, as a term
// handed over from outside. The interface carries no activation token, so none is passed on.
class KRunnerProvider : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
public:
    KRunnerProvider(ForwardedRequests& forward, QObject* parent);

signals:
    void called(); // any call at all: the service is in use

public slots:
    QList<RunnerMatch> Match(const QString& query);
    QList<RunnerAction> Actions();
    void Run(const QString& matchId, const QString& actionId);
    void Teardown();

private:
    ForwardedRequests& m_forward;
};
