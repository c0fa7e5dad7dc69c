// The one fault loop every room's tests drive their failure paths through.
//
// A loop fails the n-th call of one kind (or makes it come short) for n = 1, 2, 3, ... and runs
// the operation each time, until the armed fault no longer fires: from then on the operation makes
// fewer calls of that kind than n, so every fault point has been visited. A loop that still fires
// at its cap has not visited them all, and fails the test instead of stopping quietly.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/fault.h"

namespace veltest {

// One kind of fault: the n-th call of `op` fails with `dosError`, or (shortBytes > 0) a read or
// write moves at most `shortBytes` bytes.
struct FaultKind {
    plat::fault::Op op;
    uint16_t dosError = 5;
    uint32_t shortBytes = 0;
};

// Every file and memory fault a writing operation can meet: failed open, read, write, seek,
// close, delete, rename, allocation, and reads and writes that come short.
const std::vector<FaultKind> &FileFaults();
// FileFaults and the failures of the steps inside an open and around a file's data: its sharing
// lock, its size (fstat), cutting it (truncate) and flushing it to the disk.
const std::vector<FaultKind> &AllFileFaults();
// The kinds of call a crash loop ends the process at: every file call.
const std::vector<plat::fault::Op> &CrashOps();

// A fault held through every attempt of a loop: a condition the operation is to run under (a
// table that cannot be mapped), not one of the loop's fault points. Its kind of call must differ
// from the loop's own.
struct HeldFault {
    FaultKind kind;
    int n = 1;  // the call of its kind that fails (or comes short)
};

// The fault point of one attempt, handed to the operation.
class FaultPoint {
public:
    FaultPoint(const FaultKind &kind, int n, const std::vector<HeldFault> &held = NoHeldFaults())
        : kind_(kind), n_(n), held_(held) {}
    const FaultKind &kind() const { return kind_; }
    int n() const { return n_; }
    // Arms the fault (and the held ones) and starts counting: the attempt calls it just before
    // the operation, after any set-up of its own, so that only the operation's calls are counted.
    void Arm() const;
    // Whether the point's own fault has fired so far in this attempt. Beside held faults the
    // platform cannot tell which one fired, so the point counts as fired once the n-th call of
    // its kind was made (a read or write that moved no more than the short count anyway is
    // counted too: one attempt more, never one less).
    bool Fired() const;
    // "write failing at call 3" and the like, for SCOPED_TRACE.
    std::string Describe() const;

    bool armed() const { return armed_; }

private:
    static const std::vector<HeldFault> &NoHeldFaults();

    const FaultKind &kind_;
    int n_;
    const std::vector<HeldFault> &held_;
    mutable bool armed_ = false;
};

// Runs `attempt` for n = 1, 2, ...; the attempt arms the fault at call n (point.Arm()), runs the
// operation and checks it. The loop ends after an attempt in which the fault did not fire (that
// last attempt ran clean; `attempt` sees that through point.Fired() after its operation). Gives
// the number of fault points visited. Adds a test failure when the fault still fires at `cap` or
// when an attempt never armed its fault. Faults are disarmed after every attempt.
int RunFaultLoop(const FaultKind &kind, const std::function<void(const FaultPoint &)> &attempt,
                 int cap = 5000);

// The loop above for every kind of `kinds`; gives the total of fault points visited.
int RunFaultLoops(const std::vector<FaultKind> &kinds,
                  const std::function<void(const FaultPoint &)> &attempt, int cap = 5000);

// The loops above with `held` faults armed in every attempt beside the loop's own (see
// FaultPoint::Fired for how the loop then tells its own fault).
int RunFaultLoop(const FaultKind &kind, const std::vector<HeldFault> &held,
                 const std::function<void(const FaultPoint &)> &attempt, int cap = 5000);
int RunFaultLoops(const std::vector<FaultKind> &kinds, const std::vector<HeldFault> &held,
                  const std::function<void(const FaultPoint &)> &attempt, int cap = 5000);

// ---- Crashes and races across processes -------------------------------------------------------
// Both run the operation in a child process (fork): it sees everything this process had, and
// what it does to the files is what a second program would do. The child reports nothing to the
// test framework; it ends with the operation's code (0 to 255).

// A child's end: killed by the crash fault, or ended with a code.
struct ChildEnd {
    bool killed = false;
    int code = 0;  // the operation's code when not killed
};

// A crash loop: for n = 1, 2, ... `setUp` runs here (it puts the files in place), then the child
// runs `operation` with the n-th call of `op` ending it as a kill would (plat::fault::CrashNth),
// then `check` runs here on what the files became. The loop ends after a child that was not
// killed (it ran to the end: every call of that kind was a crash point) and fails the test when
// one is still killed at `cap`. Gives the number of crash points visited.
int RunCrashLoop(plat::fault::Op op, const std::function<void()> &setUp,
                 const std::function<int()> &operation,
                 const std::function<void(int n, const ChildEnd &end)> &check, int cap = 2000);
// The loop above for every op of `ops`.
int RunCrashLoops(const std::vector<plat::fault::Op> &ops, const std::function<void()> &setUp,
                  const std::function<int()> &operation,
                  const std::function<void(plat::fault::Op op, int n, const ChildEnd &end)> &check,
                  int cap = 2000);

// Where a held operation waits: the n-th call of `op` holds for `milliseconds`.
struct HoldPoint {
    plat::fault::Op op;
    int n = 1;
    uint32_t milliseconds = 1500;
};

// A race made reliable: the child runs `held` with its call at `point` held; as soon as the child
// reaches that call, `beside` runs here, inside the window. Gives the child's end; *besideCode
// gets what `beside` gave (or -1 when the child ended without reaching the point, and `beside`
// did not run).
ChildEnd RunBeside(const HoldPoint &point, const std::function<int()> &held,
                   const std::function<int()> &beside, int *besideCode);

}  // namespace veltest
