// The spooler's CUPS side: a job is created on the queue and its document streamed to it with
// the CUPS library (the scheduler of CUPS_SERVER, else the local one).
#include <cups/cups.h>

#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/spool_internal.h"

namespace plat::detail {
namespace {

struct HttpClose {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// The server is looked up afresh for every connection (CUPS_SERVER, else the client settings),
// so that a changed setting is seen at once, as WIN.INI's are.
Connection Connect() {
    cupsSetServer(nullptr);
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   30000, nullptr));
}

}  // namespace

bool CupsQueueNameValid(const std::string &queue) {
    if (queue.empty() || queue.size() > 127) return false;
    for (unsigned char c : queue)
        if (c <= ' ' || c == 0x7F || c == '/' || c == '\\' || c == '"' || c == '\'' || c == '?' || c == '#')
            return false;
    return true;
}

bool CupsQueueExists(const std::string &queue) {
    if (!CupsQueueNameValid(queue)) return false;
    Connection http = Connect();
    if (!http) return false;
    cups_dest_t *dest = cupsGetNamedDest(http.get(), queue.c_str(), nullptr);
    if (!dest) return false;
    cupsFreeDests(1, dest);
    return true;
}

int16_t CupsPrintFile(const std::string &queue, const std::string &title, HFILE spool,
                      JobFormat format) {
    if (!CupsQueueNameValid(queue)) return SP_ERROR;
    Connection http = Connect();
    if (!http) return SP_ERROR;
    int id = cupsCreateJob(http.get(), queue.c_str(), title.empty() ? "Document" : title.c_str(), 0, nullptr);
    if (id <= 0) return SP_ERROR;
    const char *type = format == JobFormat::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
    bool ok = cupsStartDocument(http.get(), queue.c_str(), id, title.c_str(), type, 1) == HTTP_STATUS_CONTINUE;
    std::vector<char> buffer(64 * 1024);
    while (ok) {
        int32_t n = ReadFile(spool, buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = cupsWriteRequestData(http.get(), buffer.data(), static_cast<size_t>(n)) == HTTP_STATUS_CONTINUE;
    }
    // A document that was not sent whole must not print: finishing it would print what arrived.
    // The request may have been left half sent, so the job is cancelled on a fresh connection.
    if (ok && cupsFinishDocument(http.get(), queue.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE) return 1;
    http.reset();
    if (Connection fresh = Connect()) cupsCancelJob2(fresh.get(), queue.c_str(), id, 1);
    return SP_ERROR;
}

}  // namespace plat::detail
