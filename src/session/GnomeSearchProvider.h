#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class ForwardedRequests;

// GNOME Shell's search provider interface, org.gnome.Shell.SearchProvider2, as the shell calls it
// while the user types in its overview: the results for the typed words, what each result shows
// (its headword, its reading with the first sentence of its explanation, the program's icon),
// and the user's choice, passed on to the running copy: a result is looked up as a term handed
// over from outside, and a click on the provider's icon opens the search dialog with the typed
// words in its box. The shell's timestamp of the click goes with it as the startup id, so the
// window system lets the window come to the front.
class GnomeSearchProvider : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    GnomeSearchProvider(ForwardedRequests& forward, QObject* parent);

signals:
    void called(); // any call at all: the service is in use

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    static QVariantMap platformData(uint timestamp);

    ForwardedRequests& m_forward;
};
