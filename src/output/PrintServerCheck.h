#pragma once

#include <chrono>

// Asks the print server, before anything of Qt's print support touches it, whether it has any
// printer. Qt's print support asks libcups for the default printer while a QPrinter is being
// constructed, and its print dialog asks for every printer, on the calling thread and without a
// limit: a server that accepts the connection and never answers would freeze the program there.
// This check asks on a thread of its own, over a connection whose every wait is bounded, and
// gives up after `kAnswerLimit`, while the program's windows keep working (BackgroundCall).
namespace PrintServerCheck {

enum class Result {
    PrintersFound, // the server answered with at least one destination
    NoPrinter,     // no server to reach, or one that has no destination
    NoAnswer,      // no answer within the limit (or the program is quitting)
};

// How long a print waits for the server's list of printers. A local scheduler answers in a few
// milliseconds and a remote one on a slow network within a second; a server that has not
// answered after this long is taken for one that never will.
inline constexpr std::chrono::milliseconds kAnswerLimit{5000};

Result findPrinters(std::chrono::milliseconds limit = kAnswerLimit);

} // namespace PrintServerCheck
