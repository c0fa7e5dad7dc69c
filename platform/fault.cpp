/*
 * Counts platform calls by kind and makes chosen ones fail, come short, wait or end the process.
 * Tests arm faults through the public functions, which add to one shared state; the platform asks
 * InjectedFailure at the start of an operation and, for reads and writes, InjectedLimit straight
 * after it. That order matters, since only InjectedFailure advances the count. The rest holds the
 * overrides for free space and memory, and the helpers that store an error pair and compare names
 * without regard to case.
 */
#include "platform/fault.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "platform/internal.h"

namespace plat::fault {
namespace {

// Count_ comes last in Op, so its value is the number of operations and sizes the call counters.
constexpr int kOps = static_cast<int>(Op::Count_);

enum class Kind : uint8_t { Fail, Short, Crash, Hold };

struct Armed {
    Op op;
    int callNumber;  // 1-based, counted from the last Reset
    Kind kind;
    uint16_t dosError = 0;
    uint32_t bytes = 0;         // Short: the most bytes moved; Hold: the milliseconds
    void (*reached)() = nullptr;
};

struct State {
    int calls[kOps] = {};
    std::vector<Armed> armed;
    bool fired = false;
    bool freeSpaceSet = false;
    uint64_t freeSpace = 0;
    bool writeBudgetSet = false;
    uint64_t writeBudget = 0;
    bool largestFreeSet = false;
    uint32_t largestFree = 0;
};

State &S() {
    static State state;
    return state;
}

// Counts a call and gives the fault armed for it, if any.
const Armed *CountAndFind(Op op) {
    State &s = S();
    int n = ++s.calls[static_cast<int>(op)];
    // The first fault armed for a call wins; a second one for the same call is not looked at here.
    for (const Armed &a : s.armed)
        if (a.op == op && a.callNumber == n) return &a;
    return nullptr;
}

}  // namespace

namespace {
// Turns a count from now into a count from the last Reset: with 4 calls already made, n = 1 arms
// call 5.
int CallNumber(Op op, int n) { return S().calls[static_cast<int>(op)] + n; }
}  // namespace

void FailNth(Op op, int n, uint16_t dosError) {
    S().armed.push_back({op, CallNumber(op, n), Kind::Fail, dosError});
}

void ShortNth(Op op, int n, uint32_t bytes) {
    S().armed.push_back({op, CallNumber(op, n), Kind::Short, 0, bytes});
}

void CrashNth(Op op, int n) { S().armed.push_back({op, CallNumber(op, n), Kind::Crash}); }

void HoldNth(Op op, int n, uint32_t milliseconds, void (*reached)()) {
    S().armed.push_back({op, CallNumber(op, n), Kind::Hold, 0, milliseconds, reached});
}

void SetFreeSpace(uint64_t bytes) {
    S().freeSpaceSet = true;
    S().freeSpace = bytes;
}

void ClearFreeSpace() { S().freeSpaceSet = false; }

void SetWriteBudget(uint64_t bytes) {
    S().writeBudgetSet = true;
    S().writeBudget = bytes;
}

void SetLargestFree(uint32_t bytes) {
    S().largestFreeSet = true;
    S().largestFree = bytes;
}

int Calls(Op op) { return S().calls[static_cast<int>(op)]; }
bool Fired() { return S().fired; }
// Also drops the free space, write budget and largest free overrides, not just the armed faults.
void Reset() { S() = State{}; }

}  // namespace plat::fault

namespace plat::detail {

uint16_t InjectedFailure(fault::Op op) {
    using namespace fault;
    const Armed *a = CountAndFind(op);
    // A short transfer is no failure: the call goes on, and InjectedLimit applies the cut and
    // marks it as fired.
    if (a == nullptr || a->kind == Kind::Short) return 0;
    S().fired = true;
    switch (a->kind) {
    // SIGKILL can't be caught or blocked; the _exit keeps control from running on into the next
    // case, with 128 + 9 as the status.
    case Kind::Crash: kill(getpid(), SIGKILL); _exit(137);  // as a kill would end it
    case Kind::Hold:
        if (a->reached != nullptr) a->reached();
        std::this_thread::sleep_for(std::chrono::milliseconds(a->bytes));
        return 0;
    default: return a->dosError;
    }
}

uint32_t InjectedLimit(fault::Op op, uint32_t count) {
    using namespace fault;
    State &s = S();
    uint32_t limit = count;
    // Counting was done by InjectedFailure for this same call; look at the current number.
    int n = s.calls[static_cast<int>(op)];
    // When several short faults meet on one call, the smallest limit holds. One that isn't below
    // the requested count changes nothing and doesn't count as fired.
    for (const Armed &a : s.armed)
        if (a.op == op && a.callNumber == n && a.kind == Kind::Short && a.bytes < limit) {
            limit = a.bytes;
            s.fired = true;
        }
    if (op == Op::Write && s.writeBudgetSet) {
        // With a budget of 100, writes of 60 bytes get 60, then 40, then 0. The budget is below a
        // 32-bit limit in this branch, so the cast loses nothing.
        if (s.writeBudget < limit) {
            limit = static_cast<uint32_t>(s.writeBudget);
            s.fired = true;
        }
        s.writeBudget -= limit;
    }
    return limit;
}

bool FreeSpaceOverride(uint64_t *bytes) {
    if (!fault::S().freeSpaceSet) return false;
    *bytes = fault::S().freeSpace;
    return true;
}

bool LargestFreeOverride(uint32_t *bytes) {
    if (!fault::S().largestFreeSet) return false;
    *bytes = fault::S().largestFree;
    return true;
}

// Coarser than going from errno: DOS error 5 always gives 13 here, so the pair 5 and 17 comes only
// through FailErrno(EEXIST). Numbers without a case, such as invalid drive, give 22.
int16_t CrtFromDos(uint16_t dosError) {
    switch (dosError) {
    case kDosFileNotFound: return kCrtNoEnt;
    case kDosPathNotFound: return kCrtNoPath;
    case kDosTooManyOpenFiles: return kCrtMFile;
    case kDosAccessDenied:
    case kDosSharingViolation:
    case kDosLockViolation: return kCrtAccess;
    case kDosInvalidHandle: return kCrtBadF;
    case kDosNotEnoughMemory: return kCrtNoMem;
    case kDosNotSameDevice: return kCrtXDev;
    case kDosDiskFull: return kCrtNoSpc;
    case kDosFileExists: return kCrtExist;
    default: return kCrtInval;
    }
}

// The result is always false, so a bool function can store the errors and return in one statement.
bool FailErrno(int linuxErrno) {
    SetLastErrors(DosErrorFromErrno(linuxErrno), CrtErrorFromErrno(linuxErrno));
    return false;
}

bool FailDos(uint16_t dosError) {
    SetLastErrors(dosError, CrtFromDos(dosError));
    return false;
}

// Folds just a to z, whatever the locale; bytes from 0x80 up stay as they are, so accented letters
// match only byte for byte.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

}  // namespace plat::detail
