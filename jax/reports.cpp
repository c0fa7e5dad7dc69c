#include "jax/reports.h"

#include "jax/jaxapi.h"
#include "platform/api.h"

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

}  // namespace jax

VEL_EXPORT void VELDB3JAXSETHOOKS(JaxStatusHook status, JaxProgressHook progress, void *context) {
    jax::g_status = status;
    jax::g_progress = progress;
    jax::g_context = context;
}
