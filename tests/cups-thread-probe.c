// A probe for tst_cups: records every libcups call that the program makes, and every one of them
// made on the process's main thread, the GUI thread, where none may be.
//
// The program loads libcups with dlopen and takes each call with dlsym on that handle
// (CupsLibrary), so interposing the libcups functions themselves would catch nothing: a lookup on
// a handle searches that library alone. The probe interposes dlsym instead. Linked into the test
// program ahead of libc, its dlsym is the one that Qt's QLibrary::resolve reaches; it asks the
// real dlsym, and for a function of libcups hands out a wrapper that checks the calling thread
// and goes on to the real function. A libcups function the probe has no wrapper for is counted
// as unwrapped, so that the check cannot pass by missing a call. The test's own direct libcups
// calls (reading a job's attributes) go through the linker, not dlsym, and are not counted.
#define _GNU_SOURCE
#include <cups/cups.h>
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static atomic_int probeCalls;
static atomic_int probeMainThreadCalls;
static atomic_int probeUnwrapped;

static void check(const char* name)
{
    atomic_fetch_add(&probeCalls, 1);
    if (syscall(SYS_gettid) == getpid()) {
        atomic_fetch_add(&probeMainThreadCalls, 1);
        fprintf(stderr, "cups-thread-probe: %s called on the main thread\n", name);
    }
}

#define WRAP(ret, name, params, args)                                                              \
    static ret(*real_##name) params;                                                               \
    static ret wrap_##name params                                                                  \
    {                                                                                              \
        check(#name);                                                                              \
        return real_##name args;                                                                   \
    }
#define WRAP_VOID(name, params, args)                                                              \
    static void(*real_##name) params;                                                              \
    static void wrap_##name params                                                                 \
    {                                                                                              \
        check(#name);                                                                              \
        real_##name args;                                                                          \
    }

WRAP(const char*, cupsServer, (void), ())
WRAP(int, ippPort, (void), ())
WRAP(http_encryption_t, cupsEncryption, (void), ())
WRAP(http_t*, httpConnect2,
     (const char* host, int port, http_addrlist_t* addrlist, int family,
      http_encryption_t encryption, int blocking, int msec, int* cancel),
     (host, port, addrlist, family, encryption, blocking, msec, cancel))
WRAP_VOID(httpSetTimeout, (http_t * http, double timeout, http_timeout_cb_t cb, void* data),
          (http, timeout, cb, data))
WRAP(time_t, httpGetActivity, (http_t * http), (http))
WRAP_VOID(httpClose, (http_t * http), (http))
WRAP(int, cupsGetDests2, (http_t * http, cups_dest_t** dests), (http, dests))
WRAP(cups_dest_t*, cupsGetNamedDest, (http_t * http, const char* name, const char* instance),
     (http, name, instance))
WRAP_VOID(cupsFreeDests, (int count, cups_dest_t* dests), (count, dests))
WRAP(int, cupsAddOption, (const char* name, const char* value, int count, cups_option_t** options),
     (name, value, count, options))
WRAP_VOID(cupsFreeOptions, (int count, cups_option_t* options), (count, options))
WRAP(int, cupsCreateJob,
     (http_t * http, const char* name, const char* title, int count, cups_option_t* options),
     (http, name, title, count, options))
WRAP(http_status_t, cupsStartDocument,
     (http_t * http, const char* name, int id, const char* docname, const char* format, int last),
     (http, name, id, docname, format, last))
WRAP(http_status_t, cupsWriteRequestData, (http_t * http, const char* buffer, size_t length),
     (http, buffer, length))
WRAP(ipp_status_t, cupsFinishDocument, (http_t * http, const char* name), (http, name))
WRAP(ipp_status_t, cupsCancelJob2, (http_t * http, const char* name, int id, int purge),
     (http, name, id, purge))
WRAP(cups_dinfo_t*, cupsCopyDestInfo, (http_t * http, cups_dest_t* dest), (http, dest))
WRAP_VOID(cupsFreeDestInfo, (cups_dinfo_t * info), (info))
WRAP(ipp_attribute_t*, cupsFindDestSupported,
     (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, const char* option),
     (http, dest, info, option))
WRAP(ipp_attribute_t*, cupsFindDestDefault,
     (http_t * http, cups_dest_t* dest, cups_dinfo_t* info, const char* option),
     (http, dest, info, option))
WRAP(int, ippGetCount, (ipp_attribute_t * attr), (attr))
WRAP(const char*, ippGetString, (ipp_attribute_t * attr, int element, const char** language),
     (attr, element, language))

typedef void* (*dlsym_t)(void*, const char*);

static dlsym_t realDlsym(void)
{
    static dlsym_t real;
    if (!real)
        real = (dlsym_t)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (!real)
        real = (dlsym_t)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    return real;
}

static void* probeDlsym(void* handle, const char* name) __attribute__((noinline));

// Lookups in a pseudo-handle (RTLD_NEXT, "after the caller", and RTLD_DEFAULT) depend on the
// caller, which the real dlsym finds by its return address, and come from anywhere, a sanitizer's
// start-up included: they are passed on as a tail call (a jump, with no frame of the probe's own;
// optimised even in a debug build so that it stays one). The program's lookups are in the handle
// that QLibrary got from dlopen, and only those go through the probe.
__attribute__((visibility("default"), optimize("O2"))) void* dlsym(void* handle, const char* name)
{
    if (handle == RTLD_NEXT || handle == RTLD_DEFAULT)
        return realDlsym()(handle, name);
    return probeDlsym(handle, name);
}

static void* probeDlsym(void* handle, const char* name)
{
    void* symbol = realDlsym()(handle, name);
    Dl_info info;
    if (!symbol || !dladdr(symbol, &info) || !info.dli_fname ||
        !strstr(info.dli_fname, "libcups.so"))
        return symbol;
#define HAND_OUT(n)                                                                                \
    if (strcmp(name, #n) == 0) {                                                                   \
        real_##n = (__typeof__(real_##n))symbol;                                                   \
        return (void*)wrap_##n;                                                                    \
    }
    HAND_OUT(cupsServer)
    HAND_OUT(ippPort)
    HAND_OUT(cupsEncryption)
    HAND_OUT(httpConnect2)
    HAND_OUT(httpSetTimeout)
    HAND_OUT(httpGetActivity)
    HAND_OUT(httpClose)
    HAND_OUT(cupsGetDests2)
    HAND_OUT(cupsGetNamedDest)
    HAND_OUT(cupsFreeDests)
    HAND_OUT(cupsAddOption)
    HAND_OUT(cupsFreeOptions)
    HAND_OUT(cupsCreateJob)
    HAND_OUT(cupsStartDocument)
    HAND_OUT(cupsWriteRequestData)
    HAND_OUT(cupsFinishDocument)
    HAND_OUT(cupsCancelJob2)
    HAND_OUT(cupsCopyDestInfo)
    HAND_OUT(cupsFreeDestInfo)
    HAND_OUT(cupsFindDestSupported)
    HAND_OUT(cupsFindDestDefault)
    HAND_OUT(ippGetCount)
    HAND_OUT(ippGetString)
#undef HAND_OUT
    atomic_fetch_add(&probeUnwrapped, 1);
    fprintf(stderr, "cups-thread-probe: no wrapper for %s\n", name);
    return symbol;
}

// What the probe saw: libcups calls the program made, how many of them on the main thread, and
// how many libcups functions it resolved that the probe could not wrap.
__attribute__((visibility("default"))) void vantrel_cups_probe_counts(int* calls, int* mainThread,
                                                                      int* unwrapped)
{
    *calls = atomic_load(&probeCalls);
    *mainThread = atomic_load(&probeMainThreadCalls);
    *unwrapped = atomic_load(&probeUnwrapped);
}
