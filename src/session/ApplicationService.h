#pragma once

#include "OutsideRequests.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The running program on the session bus: owns the bus name jp.vantrel.Yougo and offers the
// freedesktop interface org.freedesktop.Application at /jp/vantrel/Yougo, through which a later
// start of the program, or the desktop, hands its request over:
//   Activate(platform_data)                      come to the front
//   Open(uris, platform_data)                    the same; the program opens no files
//   ActivateAction("show-term", [term], platform_data)    look the term up
//   ActivateAction("show-selection", [], platform_data)   look the selected text up
//   ActivateAction("search", [text], platform_data)       the search dialog, with the text typed
// platform_data may carry "desktop-startup-id" (X11) and "activation-token" (Wayland). Every call
// is answered at once, and what it asks for is done afterwards, from the event loop, by
// OutsideRequests, which may make it wait for a dialog. A call that arrives before the windows are
// there (while the program starts) waits for them; only the latest such call is kept.
class ApplicationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    enum class Registration {
        Owner,    // this process now owns the name
        Taken,    // another process owns it
        Unusable, // the bus refused, or did not answer in time
    };

    ApplicationService();

    // Offers the object on `bus`, then asks for the bus name, waiting at most `bound`.
    Registration registerOn(QDBusConnection bus, int boundMs);
    // The requests go to `requests` from now on; a call that came before is handed on now.
    void setRequests(OutsideRequests* requests);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& action, const QVariantList& parameter,
                        const QVariantMap& platformData);

private:
    struct Early {
        std::optional<QString> term;
        bool selection = false;
        OutsideRequests::Front front;
        std::optional<QString> searchText;
    };
    void deliver(const Early& request);
    void carryOut(const Early& request);
    static OutsideRequests::Front frontOf(const QVariantMap& platformData);
    void refuse(const QString& why);

    QPointer<OutsideRequests> m_requests;
    std::optional<Early> m_early; // a call from before the windows were there
};
