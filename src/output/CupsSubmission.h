#pragma once

#include "PrintSettings.h"

#include <QString>

#include <chrono>

class QIODevice;

namespace CupsSubmission {

// IPP job attributes or PPD options by name, as the lp command's -o takes them.
using Options = PrintOptions;

// How long a submission may take as a whole. Each answer of the server is bounded on its own
// (10 s); libcups may reconnect and ask again after a wait runs out, so the whole is bounded too.
inline constexpr std::chrono::milliseconds kSubmitLimit{30000};

// Hands the PDF in `pdf`, read from its start, to the CUPS destination `destination` ("queue" or
// "queue/instance") as one job titled `title`. The instance's saved options apply under
// `options`. Returns true only when CUPS itself answered that it took the whole job: it gave the
// job an id and accepted the complete document. A job that CUPS created but could not take whole
// is cancelled, so nothing of it stays queued. The job goes over a connection of its own, on a
// thread of its own, while the calling thread's events go on (BackgroundCall); a server that
// stops answering fails the submission after a bounded wait, and a job that the server creates
// only after the submission has given up is cancelled by the thread that sent it.
bool submit(const QString& destination, QIODevice& pdf, const QString& title,
            const Options& options);

} // namespace CupsSubmission
