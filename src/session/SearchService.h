#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include <chrono>

class ForwardedRequests;

// The program's headless mode for the desktop's search (vantrel --search-service), started by the
// session bus when GNOME Shell or KRunner first asks for jp.vantrel.Yougo.SearchProvider. It
// offers org.gnome.Shell.SearchProvider2 and org.kde.krunner1, each at its own object path, with
// no window and no display: every call is answered from the term table at once, and a choice is
// passed on to the running copy (ForwardedRequests). Once no call has come for `idle`, the
// service gives its name back and ends (finished()); a call that reached it before it gave the
// name back is still answered, and a choice still on its way is still delivered.
class SearchService : public QObject {
    Q_OBJECT
public:
    // The time without calls after which the service ends, unless VANTREL_SEARCH_IDLE_MS
    // names another (from 1 ms to 10 minutes).
    static constexpr std::chrono::milliseconds kDefaultIdle{10000};
    static std::chrono::milliseconds idleFromEnvironment();

    enum class Start { Owner, Taken, Unusable };

    SearchService(QDBusConnection bus, std::chrono::milliseconds idle);

    // Offers both interfaces on the bus and asks for the bus name, waiting at most `boundMs`.
    Start start(int boundMs);

signals:
    void finished(); // the name is given back: the process may end

private:
    void inUse();
    void idleOver();
    void giveNameBack();

    QDBusConnection m_bus;
    QTimer m_idle;
    ForwardedRequests* m_forward;
    bool m_ending = false;
};
