#include "CupsSubmission.h"

#include <QIODevice>
#include <QLibrary>

#include <cups/cups.h>

#include <memory>
#include <type_traits>

namespace CupsSubmission {

namespace {

// The libcups calls a submission makes. libcups is loaded when the first job is sent, not when
// the program starts: it brings GnuTLS, Kerberos and Avahi with it, which would cost every start
// about 10 ms and 3 MiB for a command that most runs never use.
struct CupsApi {
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    bool complete = false;
};

// The loaded library's calls; `complete` is false when libcups or one of its calls is missing.
// The library stays loaded for the life of the process.
const CupsApi& cups()
{
    static const CupsApi api = [] {
        CupsApi a;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return a;
        const auto resolve = [&library](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        a.complete = resolve(a.cupsGetNamedDest, "cupsGetNamedDest") &&
                     resolve(a.cupsFreeDests, "cupsFreeDests") &&
                     resolve(a.cupsAddOption, "cupsAddOption") &&
                     resolve(a.cupsFreeOptions, "cupsFreeOptions") &&
                     resolve(a.cupsCreateJob, "cupsCreateJob") &&
                     resolve(a.cupsStartDocument, "cupsStartDocument") &&
                     resolve(a.cupsWriteRequestData, "cupsWriteRequestData") &&
                     resolve(a.cupsFinishDocument, "cupsFinishDocument") &&
                     resolve(a.cupsCancelJob2, "cupsCancelJob2");
        return a;
    }();
    return api;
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

// Sends the document of the job `jobId` on `queue`; true when CUPS accepted all of it.
bool sendDocument(const char* queue, int jobId, QIODevice& pdf, const char* title)
{
    if (!pdf.seek(0))
        return false;
    if (cups().cupsStartDocument(CUPS_HTTP_DEFAULT, queue, jobId, title, CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    bool complete = true;
    char buffer[65536];
    for (;;) {
        const qint64 n = pdf.read(buffer, sizeof buffer);
        if (n < 0)
            complete = false;
        if (n <= 0)
            break;
        if (cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, size_t(n)) !=
            HTTP_STATUS_CONTINUE) {
            complete = false;
            break;
        }
    }
    // The request is finished in every case, so that the connection is ready for the cancel;
    // CUPS's answer to it says whether the document arrived whole.
    const ipp_status_t status = cups().cupsFinishDocument(CUPS_HTTP_DEFAULT, queue);
    return complete && status <= IPP_STATUS_OK_CONFLICTING;
}

} // namespace

bool submit(const QString& destination, QIODevice& pdf, const QString& title,
            const Options& options)
{
    const qsizetype slash = destination.indexOf(u'/');
    const QByteArray queue = destination.left(slash).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : destination.mid(slash + 1).toUtf8();
    if (queue.isEmpty() || !cups().complete)
        return false;

    // The destination as CUPS knows it now: a queue removed since the dialog, or a scheduler
    // that no longer answers, ends here.
    const std::unique_ptr<cups_dest_t, DestDeleter> dest(cups().cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, queue.constData(), instance.isEmpty() ? nullptr : instance.constData()));
    if (!dest)
        return false;

    OptionList jobOptions;
    for (int i = 0; i < dest->num_options; ++i)
        jobOptions.set(dest->options[i].name, dest->options[i].value);
    for (const auto& [name, value] : options)
        jobOptions.set(name.constData(), value.constData());

    const QByteArray jobTitle = title.toUtf8();
    const int jobId =
        cups().cupsCreateJob(CUPS_HTTP_DEFAULT, queue.constData(), jobTitle.constData(),
                             jobOptions.count, jobOptions.options);
    if (jobId <= 0)
        return false;
    if (sendDocument(queue.constData(), jobId, pdf, jobTitle.constData()))
        return true;
    cups().cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), jobId, 0);
    return false;
}

} // namespace CupsSubmission
