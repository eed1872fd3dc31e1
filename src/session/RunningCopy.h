#pragma once

#include <QString>

#include <optional>

// The program's copy that already runs in this session, as a later start reaches it over the
// session bus: the later start hands its request over and ends, so the session keeps one copy.
// Works before any application object exists, so the hand-over needs no display; every call on
// the bus is bounded.
namespace RunningCopy {

enum class HandOver {
    Done,     // the running copy took the request
    NoneRuns, // no copy owns the name: this start is the first
    Refused,  // the running copy refused the request (the text is in `error`)
    NoAnswer, // the bus or the running copy did not answer in time
};

struct Request {
    std::optional<QString> term; // a term to look up, or nothing: only come to the front
    bool selection = false;      // the selected text to look up
    QString startupId;           // DESKTOP_STARTUP_ID, passed on to the running copy
    QString activationToken;     // XDG_ACTIVATION_TOKEN, the same on Wayland
};

// Hands `request` over to the running copy, waiting at most `boundMs` in all for the bus. A
// refusal's text goes to `error`, when given.
HandOver handOver(const Request& request, int boundMs, QString* error = nullptr);

// The request of this process's command line, with the startup id and activation token that its
// environment carries.
Request fromEnvironment(const std::optional<QString>& term, bool selection);

} // namespace RunningCopy
