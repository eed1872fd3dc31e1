#include "CupsLibrary.h"

#include <QLibrary>

#include <sys/socket.h>

#include <type_traits>

namespace CupsLibrary {

const Api& api()
{
    static const Api loaded = [] {
        Api a;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return a;
        const auto resolve = [&library](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        a.complete =
            resolve(a.cupsServer, "cupsServer") && resolve(a.ippPort, "ippPort") &&
            resolve(a.cupsEncryption, "cupsEncryption") &&
            resolve(a.httpConnect2, "httpConnect2") &&
            resolve(a.httpSetTimeout, "httpSetTimeout") &&
            resolve(a.httpGetActivity, "httpGetActivity") && resolve(a.httpClose, "httpClose") &&
            resolve(a.cupsGetDests2, "cupsGetDests2") &&
            resolve(a.cupsGetNamedDest, "cupsGetNamedDest") &&
            resolve(a.cupsFreeDests, "cupsFreeDests") &&
            resolve(a.cupsAddOption, "cupsAddOption") &&
            resolve(a.cupsFreeOptions, "cupsFreeOptions") &&
            resolve(a.cupsCreateJob, "cupsCreateJob") &&
            resolve(a.cupsStartDocument, "cupsStartDocument") &&
            resolve(a.cupsWriteRequestData, "cupsWriteRequestData") &&
            resolve(a.cupsFinishDocument, "cupsFinishDocument") &&
            resolve(a.cupsCancelJob2, "cupsCancelJob2") &&
            resolve(a.cupsCopyDestInfo, "cupsCopyDestInfo") &&
            resolve(a.cupsFreeDestInfo, "cupsFreeDestInfo") &&
            resolve(a.cupsFindDestSupported, "cupsFindDestSupported") &&
            resolve(a.cupsFindDestDefault, "cupsFindDestDefault") &&
            resolve(a.ippGetCount, "ippGetCount") && resolve(a.ippGetString, "ippGetString");
        return a;
    }();
    return loaded;
}

Connection connect(std::chrono::milliseconds wait)
{
    const Api& cups = api();
    if (!cups.complete)
        return {};
    Connection http(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                      cups.cupsEncryption(), 1, int(wait.count()), nullptr));
    if (http)
        cups.httpSetTimeout(http.get(), double(wait.count()) / 1000.0, nullptr, nullptr);
    return http;
}

} // namespace CupsLibrary
