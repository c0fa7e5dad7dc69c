// VELHELP.SYS, for its callers: the entry point, by the name "VelHelp" or by ordinal 1.
//
//   VELHELP(owner, type, topicId, fileValue) -> 16-bit result
//     type 0 (and 5 and above)  fileValue is a help file number 0 .. 10 in the help directory
//     type 1                    the file of the previous call (fileValue a number 0 .. 10)
//     type 2                    fileValue points at a bare file name in the help directory
//     type 3                    fileValue points at a path; 4 as 3, in pick mode
//     (types 2 .. 4: a null fileValue keeps the previous file)
//   topicId 0 opens the Contents, any other id that topic's Description.
//   Result: 0 after an invalid file value or a failure; else 1, or in pick mode the id of the
//   topic picked (-1 for none).
#pragma once
#include <cstdint>

#include "platform/api.h"

inline constexpr uint16_t kVelHelpOrdinal = 1;
using VelHelpProc = int16_t (*)(uint16_t owner, int16_t type, int16_t topicId, intptr_t fileValue);

VEL_EXPORT int16_t VELHELP(uint16_t owner, int16_t type, int16_t topicId, intptr_t fileValue);
