#include "PrintServerCheck.h"

#include "BackgroundCall.h"
#include "CallProgress.h"
#include "CupsLibrary.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <mutex>

namespace PrintServerCheck {

namespace {

const CupsLibrary::Api& cups()
{
    return CupsLibrary::api();
}

QStringList values(ipp_attribute_t* attribute)
{
    QStringList list;
    if (!attribute)
        return list;
    const int count = cups().ippGetCount(attribute);
    for (int i = 0; i < count; ++i) {
        if (const char* value = cups().ippGetString(attribute, i, nullptr))
            list.append(QString::fromUtf8(value));
    }
    return list;
}

// What a queue can do, as its Get-Printer-Attributes answer says.
struct Capabilities {
    QStringList media;
    QString defaultMedia;
    QStringList sides;
    QString defaultSides;
    bool colour = false;
    QString defaultColourMode;
};

// Asks for one queue's capabilities; nothing when the server gave no answer.
std::optional<Capabilities> describe(http_t* http, cups_dest_t* dest)
{
    cups_dinfo_t* info = cups().cupsCopyDestInfo(http, dest);
    if (!info)
        return std::nullopt;
    const auto supported = [&](const char* option) {
        return values(cups().cupsFindDestSupported(http, dest, info, option));
    };
    const auto fallback = [&](const char* option) {
        return values(cups().cupsFindDestDefault(http, dest, info, option)).value(0);
    };
    Capabilities c;
    c.media = supported(CUPS_MEDIA);
    c.media.removeDuplicates();
    c.defaultMedia = fallback(CUPS_MEDIA);
    c.sides = supported(CUPS_SIDES);
    c.defaultSides = fallback(CUPS_SIDES);
    c.colour = supported(CUPS_PRINT_COLOR_MODE).contains(QStringLiteral("color"));
    c.defaultColourMode = fallback(CUPS_PRINT_COLOR_MODE);
    cups().cupsFreeDestInfo(info);
    return c;
}

// What the connection's wait callback keeps: when the server last sent something, as libcups
// records it (whole seconds) and as this thread first saw it.
struct AnswerWatch {
    CallProgress* progress = nullptr;
    std::chrono::milliseconds wait{};
    time_t activity = 0;
    CallProgress::Clock::time_point seen = CallProgress::Clock::now();
};

// How often libcups, while it waits for the server, asks whether to wait on.
constexpr double kWatchSeconds = 0.1;

// libcups's wait callback: marks each answer that came since the last call as progress, and has
// the wait given up once the server has sent nothing for the watch's `wait`.
int watchAnswers(http_t* http, void* data)
{
    auto* watch = static_cast<AnswerWatch*>(data);
    const auto now = CallProgress::Clock::now();
    if (const time_t activity = cups().httpGetActivity(http); activity != watch->activity) {
        watch->activity = activity;
        watch->seen = now;
        watch->progress->mark();
    }
    return now - watch->seen < watch->wait ? 1 : 0;
}

// Runs on the query's thread: the whole answer, or nothing when some part of it did not come.
// Each answer that comes is marked in `progress`, also within one of libcups's calls (the list of
// destinations takes two requests).
std::optional<QList<PrintDestination>> ask(std::chrono::milliseconds wait, CallProgress& progress)
{
    QList<PrintDestination> found;
    const CupsLibrary::Connection http = CupsLibrary::connect(wait);
    if (!http)
        return found; // no scheduler reachable: no printer either
    AnswerWatch watch{&progress, wait, cups().httpGetActivity(http.get())};
    cups().httpSetTimeout(http.get(), kWatchSeconds, &watchAnswers, &watch);
    cups_dest_t* dests = nullptr;
    const int count = cups().cupsGetDests2(http.get(), &dests);
    const auto freeDests = qScopeGuard([&] { cups().cupsFreeDests(count, dests); });
    progress.mark();
    QHash<QString, Capabilities> queues; // instances share their queue's answer
    for (int i = 0; i < count; ++i) {
        cups_dest_t& dest = dests[i];
        PrintDestination d;
        d.queue = QString::fromUtf8(dest.name);
        d.instance = dest.instance ? QString::fromUtf8(dest.instance) : QString();
        d.isDefault = dest.is_default != 0;
        for (int j = 0; j < dest.num_options; ++j)
            d.options.emplaceBack(dest.options[j].name, dest.options[j].value);
        d.description = QString::fromUtf8(d.option("printer-info"));
        if (!queues.contains(d.queue)) {
            const std::optional<Capabilities> capabilities = describe(http.get(), &dest);
            if (!capabilities)
                return std::nullopt;
            queues.insert(d.queue, *capabilities);
            progress.mark();
        }
        const Capabilities& c = queues[d.queue];
        d.media = c.media;
        d.defaultMedia = c.defaultMedia;
        d.sides = c.sides;
        d.defaultSides = c.defaultSides;
        d.colour = c.colour;
        d.defaultColourMode = c.defaultColourMode;
        found.append(std::move(d));
    }
    // The default first; the rest in libcups's order (by name, each queue before its instances).
    std::stable_partition(found.begin(), found.end(),
                          [](const PrintDestination& d) { return d.isDefault; });
    return found;
}

// What the query's thread and the waiting side share.
struct Answer {
    std::mutex mutex;
    std::optional<QList<PrintDestination>> destinations;
};

} // namespace

Printers findPrinters(std::chrono::milliseconds silence, std::chrono::milliseconds whole)
{
    Printers printers;
    if (!cups().complete) { // loaded here, not on the thread
        printers.result = Result::NoPrinter;
        return printers;
    }
    const auto answer = std::make_shared<Answer>();
    const auto progress = std::make_shared<CallProgress>();
    const BackgroundCall::Outcome outcome = BackgroundCall::run(
        [answer, progress, silence] {
            std::optional<QList<PrintDestination>> destinations = ask(silence, *progress);
            const std::lock_guard lock(answer->mutex);
            answer->destinations = std::move(destinations);
        },
        progress, silence, whole);
    if (outcome != BackgroundCall::Outcome::Finished)
        return printers; // NoAnswer
    const std::lock_guard lock(answer->mutex);
    if (!answer->destinations)
        return printers; // NoAnswer: the list came, a queue's description did not
    printers.destinations = std::move(*answer->destinations);
    printers.result = printers.destinations.isEmpty() ? Result::NoPrinter : Result::PrintersFound;
    return printers;
}

} // namespace PrintServerCheck
