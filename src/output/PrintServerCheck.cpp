#include "PrintServerCheck.h"

#include "BackgroundCall.h"
#include "CupsLibrary.h"

#include <atomic>
#include <memory>

namespace PrintServerCheck {

Result findPrinters(std::chrono::milliseconds limit)
{
    const CupsLibrary::Api& cups = CupsLibrary::api(); // loaded here, not on the thread
    if (!cups.complete)
        return Result::NoPrinter;
    const auto found = std::make_shared<std::atomic<int>>(0);
    const BackgroundCall::Outcome outcome = BackgroundCall::run(
        [found, limit] {
            const CupsLibrary::Connection http = CupsLibrary::connect(limit);
            if (!http)
                return; // no scheduler reachable: no printer either
            cups_dest_t* dests = nullptr;
            const int count = CupsLibrary::api().cupsGetDests2(http.get(), &dests);
            CupsLibrary::api().cupsFreeDests(count, dests);
            *found = count;
        },
        limit);
    if (outcome != BackgroundCall::Outcome::Finished)
        return Result::NoAnswer;
    return *found > 0 ? Result::PrintersFound : Result::NoPrinter;
}

} // namespace PrintServerCheck
