#pragma once

#include "PrintSettings.h"

#include <chrono>

// Asks the print server for the destinations that the print dialog offers, with what each can do:
// the destinations (the default first, instances with their saved options), and for each queue
// its paper sizes, two-sided printing and colour modes. libcups asks on the calling thread and,
// over its shared connection, without a limit: a server that answers and then stalls would hold
// the program there for good. This query runs on a thread of its own, over a connection whose
// every wait is bounded, while the program's windows keep working (BackgroundCall). It gives up
// when the server has sent no answer for `silence`: a slow server that answers each of the
// query's requests (one per queue) in turn is still given the time it needs, up to `whole`.
namespace PrintServerCheck {

enum class Result {
    PrintersFound, // the server answered with at least one destination, each described
    NoPrinter,     // no server to reach, or one that has no destination
    NoAnswer,      // no whole answer within the limit (or the program is quitting)
};

struct Printers {
    Result result = Result::NoAnswer;
    QList<PrintDestination> destinations; // the default first; empty unless PrintersFound
};

// How long a print waits for the server's next answer. A local scheduler answers in a few
// milliseconds and a remote one on a slow network within a second; a server that has not
// answered after this long is taken for one that never will.
inline constexpr std::chrono::milliseconds kAnswerLimit{5000};
// How long the whole query may take, however steadily a slow server answers.
inline constexpr std::chrono::milliseconds kWholeLimit{30000};

Printers findPrinters(std::chrono::milliseconds silence = kAnswerLimit,
                      std::chrono::milliseconds whole = kWholeLimit);

} // namespace PrintServerCheck
