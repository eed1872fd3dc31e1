#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QIODevice;

namespace CupsSubmission {

// IPP job attributes or PPD options by name, as the lp command's -o takes them.
using Options = QList<QPair<QByteArray, QByteArray>>;

// Hands the PDF in `pdf`, read from its start, to the CUPS destination `destination` ("queue" or
// "queue/instance") as one job titled `title`. The instance's saved options apply under
// `options`. Returns true only when CUPS itself answered that it took the whole job: it gave the
// job an id and accepted the complete document. A job that CUPS created but could not take whole
// is cancelled, so nothing of it stays queued. The job goes over a connection of its own, on a
// thread of its own, while the calling thread's events go on (BackgroundCall); a server that
// stops answering fails the submission after a bounded wait.
bool submit(const QString& destination, QIODevice& pdf, const QString& title,
            const Options& options);

} // namespace CupsSubmission
