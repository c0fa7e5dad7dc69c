/*
 * Passes texts and counts on to hooks that share one context pointer.
 */
#include "jax/reports.h"


namespace jax {

namespace {
JaxStatusHook g_status = nullptr;
JaxProgressHook g_progress = nullptr;
void *g_context = nullptr;
}  // namespace

void ReportStatus(const char *text) {
    if (g_status != nullptr) g_status(g_context, text);
}

void ReportProgress(int32_t done, int32_t total) {
    if (g_progress != nullptr) g_progress(g_context, done, total);
}

// Each call overwrites all three; a null hook silences its own report and leaves the other
// working.
void SetReportHooks(JaxStatusHook status, JaxProgressHook progress, void *context) {
    g_status = status;
    g_progress = progress;
    g_context = context;
}

}  // namespace jax

