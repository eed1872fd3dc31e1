#pragma once

#include <atomic>
#include <chrono>

// When a call running on a worker thread last got on, for a wait that gives up on silence
// rather than on length: a print server that answers every request slowly is still answering.
// The worker marks it after each answer; the waiting side reads it. Safe across threads.
class CallProgress {
public:
    using Clock = std::chrono::steady_clock;

    CallProgress() { mark(); }

    void mark()
    {
        m_last.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    }

    Clock::duration sinceLast() const
    {
        return Clock::now().time_since_epoch() -
               Clock::duration(m_last.load(std::memory_order_relaxed));
    }

private:
    std::atomic<Clock::rep> m_last{0};
};
