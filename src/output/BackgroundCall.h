#pragma once

#include <chrono>
#include <functional>
#include <memory>

class CallProgress;

// Runs a call that may block for long (a print server that accepts a connection and never
// answers) on a thread of its own, while the calling thread waits in a local event loop: its
// windows keep painting and their shortcuts keep working. The wait ends when the call returns,
// when `limit` has passed, or when the application is told to quit (QCoreApplication::exit
// ends every event loop, this one included).
//
// The call may outlive the wait: it must own everything it uses, and hand its result over
// through something it shares with the caller (a std::shared_ptr), which the caller reads only
// after Finished.
namespace BackgroundCall {

enum class Outcome {
    Finished,    // the call returned within the limit
    TimedOut,    // the limit passed first, or no thread could be started
    Interrupted, // the application is quitting
};

// A zero `limit` waits for as long as the call takes.
Outcome run(std::function<void()> call, std::chrono::milliseconds limit);

// As above, but gives up only when the call has made no progress for `silence`, or when `whole`
// has passed since it started, whichever comes first: for a call that makes several requests,
// each of which may be slow.
Outcome run(std::function<void()> call, std::shared_ptr<const CallProgress> progress,
            std::chrono::milliseconds silence, std::chrono::milliseconds whole);

} // namespace BackgroundCall
