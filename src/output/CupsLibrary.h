#pragma once

#include <cups/cups.h>

#include <chrono>
#include <memory>

// The libcups calls that the program makes itself. libcups is loaded when the first print
// starts, not when the program starts: it brings GnuTLS, Kerberos and Avahi with it, which would
// cost every start about 10 ms and 3 MiB for a command that most runs never use.
//
// Every call of the Api is made on a worker thread (BackgroundCall), over a Connection of that
// thread's own: no libcups call runs on the GUI thread, which a print server that stops answering
// would otherwise hold. Only the loading (api()) happens on the calling thread. tst_cups checks
// this with a probe that wraps each resolved call (tests/cups-thread-probe.c).
namespace CupsLibrary {

struct Api {
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::httpGetActivity) httpGetActivity = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
    decltype(&::cupsFindDestSupported) cupsFindDestSupported = nullptr;
    decltype(&::cupsFindDestDefault) cupsFindDestDefault = nullptr;
    decltype(&::ippGetCount) ippGetCount = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    bool complete = false; // false when libcups or one of its calls is missing
};

// The loaded library's calls. The first call loads it (safe from any thread); it stays loaded
// for the life of the process. Loading calls nothing of libcups.
const Api& api();

struct HttpClose {
    void operator()(http_t* http) const { api().httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection of its own to the print server that libcups would use (CUPS_SERVER, client.conf
// or the local scheduler), on which neither the connect nor any wait for an answer lasts longer
// than `wait`: a server that stops answering makes each call on it fail after that long, where
// libcups's shared connection would wait and retry without end. Nothing when no server can be
// reached or libcups is missing.
Connection connect(std::chrono::milliseconds wait);

} // namespace CupsLibrary
