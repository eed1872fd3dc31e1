#include "BackgroundCall.h"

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

} // namespace

Outcome run(std::function<void()> call, std::chrono::milliseconds limit)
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
    if (limit.count() > 0)
        QTimer::singleShot(limit, &loop, [&loop] { loop.exit(kTimedOut); });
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

} // namespace BackgroundCall
