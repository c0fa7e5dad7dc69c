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

// The fault point of one attempt, handed to the operation.
class FaultPoint {
public:
    FaultPoint(const FaultKind &kind, int n) : kind_(kind), n_(n) {}
    const FaultKind &kind() const { return kind_; }
    int n() const { return n_; }
    // Arms the fault and starts counting: the attempt calls it just before the operation, after
    // any set-up of its own, so that only the operation's calls are counted.
    void Arm() const;
    // Whether the armed fault has fired so far in this attempt.
    bool Fired() const;
    // "write failing at call 3" and the like, for SCOPED_TRACE.
    std::string Describe() const;

    bool armed() const { return armed_; }

private:
    const FaultKind &kind_;
    int n_;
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

}  // namespace veltest
