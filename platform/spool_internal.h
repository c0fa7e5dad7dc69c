// What the spooler's sources share: the CUPS side of a job.
#pragma once
#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/spool.h"

namespace plat::detail {

// A CUPS queue name the scheduler could hold: 1 to 127 printable characters, none of blank,
// '/', '\\', '"', '\'', '?' or '#'.
bool CupsQueueNameValid(const std::string &queue);
// Whether the scheduler (CUPS_SERVER, else the local default) knows the queue.
bool CupsQueueExists(const std::string &queue);
// Prints the bytes of the open file `spool` (from its start) on the queue as one job titled
// `title`; raw or PDF by `format`. Gives 1 or an SP_ code; on failure the CUPS job is cancelled,
// so that nothing of it prints.
int16_t CupsPrintFile(const std::string &queue, const std::string &title, HFILE spool,
                      JobFormat format);

}  // namespace plat::detail
