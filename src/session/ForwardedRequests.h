#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// Requests that the search service passes on to the program's running copy, as
// ActivateAction(action, [text], platform_data) on jp.vantrel.Yougo. The bus starts the program
// from its service file when no copy runs, and delivers the call once it has taken its name.
//
// Nothing here waits: a call is sent and its answer comes later. One call is on its way at a
// time; requests that come meanwhile replace each other, and only the latest is sent once the
// answer is in, so a burst of choices costs one call in flight and one waiting, and the copy ends
// up showing the last one chosen.
class ForwardedRequests : public QObject {
    Q_OBJECT
public:
    // Answers are awaited this long: enough for the bus to start the program on a busy machine.
    static constexpr int kAnswerBoundMs = 25000;

    ForwardedRequests(QDBusConnection bus, QObject* parent);

    void send(const QString& action, const QString& text, const QVariantMap& platformData);
    // No call on its way and none waiting.
    bool isIdle() const { return !m_inFlight && !m_waiting; }

signals:
    void becameIdle();

private:
    struct Request {
        QString action;
        QString text;
        QVariantMap platformData;
    };
    void dispatch(const Request& request);
    void answered();

    QDBusConnection m_bus;
    bool m_inFlight = false;
    std::optional<Request> m_waiting;
};
