/*
 * Supplies the date and time, and a drive's free space in DOS units. Today and Now each take their
 * own reading through Current, which prefers the moment set by SetFixedClock, then a usable
 * VEL_CLOCK, then the system's local time. The fixed moment lives in two globals, of which the
 * flag decides whether the other counts. Free space comes from the test override if one is set,
 * otherwise from statvfs on the drive's directory.
 */
#include "platform/clock.h"

#include <sys/statvfs.h>
#include <sys/time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/dospath.h"
#include "platform/internal.h"

namespace plat {
namespace {

struct Moment {
    DosDate date;
    DosTime time;
};

bool gFixed = false;
Moment gFixedMoment;

// Works out the weekday by letting timegm fill in tm_wday. It works in UTC, so the local time zone
// cannot move the day; 2024-02-29 gives 4, Thursday.
uint8_t Weekday(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    timegm(&tm);
    return static_cast<uint8_t>(tm.tm_wday);
}

// VEL_CLOCK: "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS", a day that exists from 1980 to 2107.
bool ParseClockSetting(const char *text, Moment *m) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n stores the characters read so far and is not counted in the result. "2024-05-01" gives 3
    // fields with used at 10, and a full moment gives 6 with used at 19. A date with half a time
    // gives 4 or 5 and is refused, and text[used] catches anything left over at the end.
    int fields = std::sscanf(text, "%4d-%2d-%2d%nT%2d:%2d:%2d%n", &y, &mo, &d, &used, &h, &mi, &s, &used);
    if ((fields != 3 && fields != 6) || text[used] != '\0') return false;
    if (y < 1980 || y > 2107 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    // The month was checked above, so the index is in range. The bool adds one day for February of
    // a leap year: 28 + 1 = 29 in 2024.
    if (d > kDays[mo - 1] + (mo == 2 && leap)) return false;
    m->date = {static_cast<uint16_t>(y), static_cast<uint8_t>(mo), static_cast<uint8_t>(d),
               Weekday(y, mo, d)};
    m->time = {static_cast<uint8_t>(h), static_cast<uint8_t>(mi), static_cast<uint8_t>(s), 0};
    return true;
}

// A setting that is no such moment leaves the real clock running; standard error says so once
// while the setting stays the same (the clock is read often), so that a mistyped setting does
// not go unnoticed in a run meant to be reproducible.
void WarnOfUnusableSetting(const char *text) {
    static std::mutex guard;
    static std::string warnedFor;
    std::lock_guard<std::mutex> lock(guard);
    if (warnedFor == text) return;
    // Just the latest bad setting is remembered, so changing to another bad one and back warns
    // again.
    warnedFor = text;
    std::fprintf(stderr, "VEL_CLOCK=%s is not YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (from 1980 to 2107): the real clock is used\n",
                 text);
}

bool ClockFromEnvironment(Moment *m) {
    // The variable is read at each call, so a change made while the process runs takes effect at
    // the next reading.
    const char *text = std::getenv("VEL_CLOCK");
    if (text == nullptr || *text == '\0') return false;
    if (ParseClockSetting(text, m)) return true;
    WarnOfUnusableSetting(text);
    return false;
}

Moment Current() {
    Moment m;
    if (gFixed) return gFixedMoment;
    if (ClockFromEnvironment(&m)) return m;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    m.date = {static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint8_t>(tm.tm_mon + 1),
              static_cast<uint8_t>(tm.tm_mday), static_cast<uint8_t>(tm.tm_wday)};
    // Microseconds divided by 10000 give hundredths, 0 to 99.
    m.time = {static_cast<uint8_t>(tm.tm_hour), static_cast<uint8_t>(tm.tm_min),
              static_cast<uint8_t>(tm.tm_sec), static_cast<uint8_t>(tv.tv_usec / 10000)};
    return m;
}

}  // namespace

namespace detail {
void DosStampOf(long long unixSeconds, uint16_t *dosDate, uint16_t *dosTime) {
    time_t when = static_cast<time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&when, &tm);
    DosDate d{static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint8_t>(tm.tm_mon + 1),
              static_cast<uint8_t>(tm.tm_mday), static_cast<uint8_t>(tm.tm_wday)};
    // The packed date counts years from 1980 and cannot hold an earlier one, so such a date
    // becomes 1 January 1980, a Tuesday. The time of day is kept.
    if (d.year < 1980) d = {1980, 1, 1, 2};
    *dosDate = PackDosDate(d);
    *dosTime = PackDosTime({static_cast<uint8_t>(tm.tm_hour), static_cast<uint8_t>(tm.tm_min),
                            static_cast<uint8_t>(tm.tm_sec), 0});
}
}  // namespace detail

DosDate Today() { return Current().date; }
DosTime Now() { return Current().time; }

void SetFixedClock(const DosDate &date, const DosTime &time) {
    gFixed = true;
    gFixedMoment = {date, time};
    // The weekday is worked out from the date, so the caller's value is ignored and cannot
    // contradict it.
    gFixedMoment.date.weekday = Weekday(date.year, date.month, date.day);
}

void ClearFixedClock() { gFixed = false; }

bool GetDiskSpace(std::string_view dosPath, DiskSpace *space) {
    constexpr uint32_t kSector = 512;
    uint64_t overrideBytes = 0;
    // The override answers before the path is looked at, so the drive letter plays no part.
    // Clusters are 8 * 512 = 4096 bytes and a remainder is dropped: 10000 bytes give 2 clusters.
    if (detail::FreeSpaceOverride(&overrideBytes)) {
        space->bytesPerSector = kSector;
        space->sectorsPerCluster = 8;
        space->availableClusters = overrideBytes / (kSector * 8);
        space->totalClusters = space->availableClusters;
        return true;
    }
    // The drive's directory, or the current directory's file system.
    std::string where = ".";
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        where = DriveDirectory(dosPath[0]);
        if (where.empty()) return detail::FailDos(kDosInvalidDrive);
    }
    struct statvfs vfs{};
    if (statvfs(where.c_str(), &vfs) != 0) return detail::FailErrno(errno);
    // statvfs counts blocks in units of f_frsize; f_bsize stands in when that is zero.
    uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    space->bytesPerSector = kSector;
    // A 4096-byte unit becomes 8 sectors. A unit below 512 bytes is reported as one sector, and
    // the counts below are rescaled through bytes to match.
    space->sectorsPerCluster = static_cast<uint32_t>(unit >= kSector ? unit / kSector : 1);
    uint64_t cluster = uint64_t(space->sectorsPerCluster) * kSector;
    // f_bavail is the space open to ordinary users, without the blocks reserved for the superuser.
    space->availableClusters = uint64_t(vfs.f_bavail) * unit / cluster;
    space->totalClusters = uint64_t(vfs.f_blocks) * unit / cluster;
    return true;
}

}  // namespace plat
