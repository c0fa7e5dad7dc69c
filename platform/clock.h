// Date and time, and free disk space.
//
// The clock can be fixed for tests and reproducible runs: the environment variable VEL_CLOCK
// ("YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS", 1980 to 2107) or SetFixedClock. A fixed clock does not
// advance. A VEL_CLOCK that is no such moment is reported on standard error (once while it
// stays the same) and the real clock is used.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/api.h"

namespace plat {

struct DosDate {
    uint16_t year = 0;   // 1980 ...
    uint8_t month = 0;   // 1 to 12
    uint8_t day = 0;     // 1 to 31
    uint8_t weekday = 0; // 0 Sunday to 6 Saturday
};

struct DosTime {
    uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

VELPLAT_API DosDate Today();
VELPLAT_API DosTime Now();

// Fixes the clock at the given moment until ClearFixedClock (overrides VEL_CLOCK).
VELPLAT_API void SetFixedClock(const DosDate &date, const DosTime &time);
VELPLAT_API void ClearFixedClock();

// Packs a date and time into the DOS directory forms.
inline uint16_t PackDosDate(const DosDate &d) {
    return static_cast<uint16_t>(((d.year - 1980) << 9) | (d.month << 5) | d.day);
}
inline uint16_t PackDosTime(const DosTime &t) {
    return static_cast<uint16_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
}

// Free space of a path's drive, in the shape DOS function 36h gives it.
struct DiskSpace {
    uint64_t availableClusters = 0;
    uint32_t sectorsPerCluster = 0;
    uint32_t bytesPerSector = 0;
    uint64_t totalClusters = 0;
};

// The drive is the letter before a ':' in the second place of the path, else the current
// directory's file system. Uses statvfs; the test override (platform/fault.h) takes precedence.
VELPLAT_API bool GetDiskSpace(std::string_view dosPath, DiskSpace *space);

}  // namespace plat
