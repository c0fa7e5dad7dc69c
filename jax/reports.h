// Completion texts and progress counts. Nothing is reported unless a caller registered hooks
// (VELDB3JAXSETHOOKS); the engine itself shows nothing.
#pragma once
#include <cstdint>

#include "jax/jaxapi.h"

namespace jax {

void ReportStatus(const char *text);
// done: records handled so far; total: records the command will handle (0 when not known).
void ReportProgress(int32_t done, int32_t total);
// Registers the hooks of VELDB3JAXSETHOOKS.
void SetReportHooks(JaxStatusHook status, JaxProgressHook progress, void *context);

}  // namespace jax
