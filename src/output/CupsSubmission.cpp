#include "CupsSubmission.h"

#include "BackgroundCall.h"
#include "CupsLibrary.h"

#include <QIODevice>

#include <atomic>
#include <memory>

namespace CupsSubmission {

namespace {

// How long the submission waits for each answer of the server. A working scheduler answers at
// once; one that is busy spooling or converting another job can take seconds. One that has not
// answered a request after this long is taken for one that never will, and the print fails.
constexpr std::chrono::milliseconds kAnswerWait{10000};

const CupsLibrary::Api& cups()
{
    return CupsLibrary::api();
}

struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};

struct OptionList {
    int count = 0;
    cups_option_t* options = nullptr;
    OptionList() = default;
    OptionList(const OptionList&) = delete;
    OptionList& operator=(const OptionList&) = delete;
    ~OptionList() { cups().cupsFreeOptions(count, options); }
    void set(const char* name, const char* value)
    {
        count = cups().cupsAddOption(name, value, count, &options);
    }
};

// Everything a job needs, owned by the thread that sends it.
struct Job {
    QByteArray queue;
    QByteArray instance;
    QByteArray title;
    QByteArray pdf;
    Options options;
    // Set by the waiting side when it gives up: a job that comes into being after that is
    // cancelled rather than printed behind the failure message.
    std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>>(false);
};

// Sends the document of the job `jobId`; true when CUPS accepted all of it.
bool sendDocument(http_t* http, const Job& job, int jobId)
{
    if (cups().cupsStartDocument(http, job.queue.constData(), jobId, job.title.constData(),
                                 CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        return false;
    bool complete = true;
    constexpr qsizetype kChunk = 65536;
    for (qsizetype at = 0; at < job.pdf.size(); at += kChunk) {
        const qsizetype n = qMin(kChunk, job.pdf.size() - at);
        if (cups().cupsWriteRequestData(http, job.pdf.constData() + at, size_t(n)) !=
            HTTP_STATUS_CONTINUE) {
            complete = false;
            break;
        }
    }
    // The request is finished in every case, so that the connection is ready for the cancel;
    // CUPS's answer to it says whether the document arrived whole.
    const ipp_status_t status = cups().cupsFinishDocument(http, job.queue.constData());
    return complete && status <= IPP_STATUS_OK_CONFLICTING;
}

// Runs on a thread of its own, over a connection of its own whose every wait is bounded.
bool sendJob(const Job& job)
{
    const CupsLibrary::Connection http = CupsLibrary::connect(kAnswerWait);
    if (!http)
        return false;
    // The destination as CUPS knows it now: a queue removed since the dialog, or a scheduler
    // that no longer answers, ends here.
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(
        cups().cupsGetNamedDest(http.get(), job.queue.constData(),
                                job.instance.isEmpty() ? nullptr : job.instance.constData()));
    if (!dest)
        return false;

    OptionList jobOptions;
    for (int i = 0; i < dest->num_options; ++i)
        jobOptions.set(dest->options[i].name, dest->options[i].value);
    for (const auto& [name, value] : job.options)
        jobOptions.set(name.constData(), value.constData());

    const int jobId = cups().cupsCreateJob(http.get(), job.queue.constData(), job.title.constData(),
                                           jobOptions.count, jobOptions.options);
    if (jobId <= 0)
        return false;
    if (!*job.abandoned && sendDocument(http.get(), job, jobId) && !*job.abandoned)
        return true;
    cups().cupsCancelJob2(http.get(), job.queue.constData(), jobId, 0);
    return false;
}

} // namespace

bool submit(const QString& destination, QIODevice& pdf, const QString& title,
            const Options& options)
{
    const qsizetype slash = destination.indexOf(u'/');
    Job job;
    job.queue = destination.left(slash).toUtf8();
    job.instance = slash < 0 ? QByteArray() : destination.mid(slash + 1).toUtf8();
    job.title = title.toUtf8();
    job.options = options;
    if (job.queue.isEmpty() || !cups().complete || !pdf.seek(0))
        return false;
    job.pdf = pdf.readAll();
    if (job.pdf.size() != pdf.size())
        return false;

    // The window keeps working while the server takes the job; each of the server's answers is
    // bounded, so the wait is too.
    const auto accepted = std::make_shared<std::atomic<bool>>(false);
    const auto abandoned = job.abandoned;
    const BackgroundCall::Outcome outcome = BackgroundCall::run(
        [accepted, job = std::move(job)] { *accepted = sendJob(job); }, kSubmitLimit);
    if (outcome == BackgroundCall::Outcome::Finished)
        return *accepted;
    *abandoned = true;
    return false;
}

} // namespace CupsSubmission
