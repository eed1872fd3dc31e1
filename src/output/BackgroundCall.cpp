#include "BackgroundCall.h"

#include "CallProgress.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace BackgroundCall {

namespace {

// The local loop's return codes; QCoreApplication::exit ends it with its own code instead.
constexpr int kFinished = 0x7646;
constexpr int kTimedOut = 0x7647;

// What the thread and the waiting side share: the object that the thread's "finished" goes to,
// while it exists. The waiting side clears it under the lock before destroying the object, and
// Qt drops a call still queued for an object when it is destroyed.
struct Handover {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

// How often a wait on silence looks at the call's progress.
constexpr std::chrono::milliseconds kProgressCheck{50};

// Runs `call` on its own thread and waits in a local loop until it returns, the application
// quits, or `arm` (given the loop and its time-out code) ends the loop.
Outcome runUntil(std::function<void()> call, const std::function<void(QEventLoop&, int)>& arm)
{
    QEventLoop loop;
    QObject receiver; // destroyed before the loop
    const auto handover = std::make_shared<Handover>();
    handover->receiver = &receiver;
    try {
        std::thread([handover, call = std::move(call), &loop] {
            call();
            const std::lock_guard lock(handover->mutex);
            if (handover->receiver) {
                QMetaObject::invokeMethod(
                    handover->receiver, [&loop] { loop.exit(kFinished); }, Qt::QueuedConnection);
            }
        }).detach();
    } catch (const std::system_error&) {
        return Outcome::TimedOut;
    }
    arm(loop, kTimedOut);
    const int code = loop.exec();
    {
        const std::lock_guard lock(handover->mutex);
        handover->receiver = nullptr;
    }
    switch (code) {
    case kFinished:
        return Outcome::Finished;
    case kTimedOut:
        return Outcome::TimedOut;
    default:
        return Outcome::Interrupted;
    }
}

} // namespace

Outcome run(std::function<void()> call, std::chrono::milliseconds limit)
{
    return runUntil(std::move(call), [limit](QEventLoop& loop, int timedOut) {
        if (limit.count() > 0)
            QTimer::singleShot(limit, &loop, [&loop, timedOut] { loop.exit(timedOut); });
    });
}

Outcome run(std::function<void()> call, std::shared_ptr<const CallProgress> progress,
            std::chrono::milliseconds silence, std::chrono::milliseconds whole)
{
    return runUntil(std::move(call), [&](QEventLoop& loop, int timedOut) {
        auto* check = new QTimer(&loop);
        const auto started = CallProgress::Clock::now();
        QObject::connect(check, &QTimer::timeout, &loop, [=, &loop] {
            if (progress->sinceLast() >= silence || CallProgress::Clock::now() - started >= whole)
                loop.exit(timedOut);
        });
        check->start(kProgressCheck);
    });
}

} // namespace BackgroundCall
