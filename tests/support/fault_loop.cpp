/*
 * Repeats an operation with a fault armed one call later each time, in this process for failures
 * and in a forked child for crashes and held calls. The fault state belongs to the platform layer
 * and not to a FaultPoint, so the in-process loops reset it around each attempt, and a child arms
 * its fault only after the fork. The overloads without held faults pass an empty list to the full
 * ones, and the plural loops add up the counts of the single ones.
 */
#include "fault_loop.h"

#include <signal.h>
#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace veltest {

using plat::fault::Op;

const std::vector<FaultKind> &FileFaults() {
    // Read and Write stand here twice: {Op::Read, 5} fails with DOS error 5, while {Op::Read, 5,
    // 1} moves at most one byte.
    static const std::vector<FaultKind> kinds = {
        {Op::Open, 2},  {Op::Read, 5},       {Op::Read, 5, 1}, {Op::Write, 5},
        {Op::Write, 5, 1}, {Op::Seek, 5},    {Op::Close, 5},   {Op::Delete, 5},
        {Op::Rename, 5}, {Op::Alloc, 8},
    };
    return kinds;
}

const std::vector<FaultKind> &AllFileFaults() {
    static const std::vector<FaultKind> kinds = [] {
        std::vector<FaultKind> all = FileFaults();
        all.insert(all.end(), {{Op::Stat, 5}, {Op::Lock, 32}, {Op::Truncate, 5}, {Op::Flush, 5}});
        return all;
    }();
    return kinds;
}

const std::vector<Op> &CrashOps() {
    static const std::vector<Op> ops = {Op::Open,   Op::Read,   Op::Write, Op::Seek,
                                        Op::Close,  Op::Delete, Op::Rename, Op::Map,
                                        Op::Stat,   Op::Lock,   Op::Truncate, Op::Flush};
    return ops;
}

namespace {

void ArmKind(const FaultKind &kind, int n) {
    // A short count wins over the error code, so the 5 in {Op::Write, 5, 1} is never used.
    if (kind.shortBytes > 0)
        plat::fault::ShortNth(kind.op, n, kind.shortBytes);
    else
        plat::fault::FailNth(kind.op, n, kind.dosError);
}

std::string DescribeKind(const FaultKind &kind, int n) {
    // Indexed by the numeric value of Op, so the order must follow that enum; a value past the end
    // of the table is called "call".
    static const char *const names[] = {"open",   "read",   "write", "seek", "close",
                                        "allocation", "delete", "rename", "map", "stat",
                                        "lock",   "truncate", "flush", "spooler call"};
    auto index = static_cast<size_t>(kind.op);
    std::string name = index < std::size(names) ? names[index] : "call";
    std::string how = kind.shortBytes > 0
                          ? " coming short (" + std::to_string(kind.shortBytes) + " bytes)"
                          : " failing (DOS error " + std::to_string(kind.dosError) + ")";
    return name + how + " at call " + std::to_string(n);
}

}  // namespace

const std::vector<HeldFault> &FaultPoint::NoHeldFaults() {
    static const std::vector<HeldFault> none;
    return none;
}

void FaultPoint::Arm() const {
    armed_ = true;
    // The reset has to come before any arming, or it would wipe the faults just set.
    plat::fault::Reset();
    ArmKind(kind_, n_);
    for (const HeldFault &h : held_) ArmKind(h.kind, h.n);
}

bool FaultPoint::Fired() const {
    if (held_.empty()) return plat::fault::Fired();
    return plat::fault::Calls(kind_.op) >= n_;
}

std::string FaultPoint::Describe() const {
    std::string text = DescribeKind(kind_, n_);
    for (const HeldFault &h : held_) text += ", with " + DescribeKind(h.kind, h.n);
    return text;
}

int RunFaultLoop(const FaultKind &kind, const std::function<void(const FaultPoint &)> &attempt,
                 int cap) {
    // The empty braces make a temporary list that lives until this call returns, which is long
    // enough for the references each FaultPoint keeps.
    return RunFaultLoop(kind, {}, attempt, cap);
}

int RunFaultLoops(const std::vector<FaultKind> &kinds,
                  const std::function<void(const FaultPoint &)> &attempt, int cap) {
    return RunFaultLoops(kinds, {}, attempt, cap);
}

int RunFaultLoop(const FaultKind &kind, const std::vector<HeldFault> &held,
                 const std::function<void(const FaultPoint &)> &attempt, int cap) {
    // Only the op is compared, so a held short read also clashes with a loop of failing reads. No
    // attempt is run in that case.
    for (const HeldFault &h : held)
        if (h.kind.op == kind.op) {
            ADD_FAILURE() << "a held fault of the loop's own kind of call: " << DescribeKind(h.kind, h.n);
            return 0;
        }
    for (int n = 1; n <= cap; ++n) {
        FaultPoint point(kind, n, held);
        plat::fault::Reset();
        attempt(point);
        // Read before the reset below, which clears what Fired() looks at.
        bool fired = point.Fired();
        plat::fault::Reset();
        // Tested before `fired`, because an attempt that armed nothing would otherwise look like
        // the clean last run and end the loop quietly.
        if (!point.armed()) {
            ADD_FAILURE() << "the attempt never armed its fault (call point.Arm())";
            return n - 1;
        }
        // An operation with three writes fires at n = 1, 2 and 3 but not at 4, so the result is 3.
        if (!fired) return n - 1;
    }
    ADD_FAILURE() << FaultPoint(kind, cap, held).Describe() << " still fired: the loop did not reach "
                  << "the end of the operation's calls";
    return cap;
}

int RunFaultLoops(const std::vector<FaultKind> &kinds, const std::vector<HeldFault> &held,
                  const std::function<void(const FaultPoint &)> &attempt, int cap) {
    int total = 0;
    for (const FaultKind &kind : kinds) total += RunFaultLoop(kind, held, attempt, cap);
    return total;
}

namespace {

// Waits for a child and tells how it ended.
ChildEnd WaitFor(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ChildEnd end;
    // Only SIGKILL counts as the crash fault. A child ended by another signal gives killed = false
    // and code -1, which ends a crash loop after its check.
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

// Runs `body` in a child process that ends with its code.
template <typename Body>
pid_t Fork(Body body) {
    // Output still buffered at the fork would exist in both processes and could be written twice.
    fflush(nullptr);
    pid_t child = fork();
    // _exit keeps the child from returning into the test framework or running exit handlers. The
    // mask keeps the low eight bits, so a code of 256 arrives as 0.
    if (child == 0) _exit(body() & 0xFF);
    return child;
}

// Write end of the pipe in RunBeside, kept here because the hold callback captures nothing. Only
// the child sets it.
int gHoldPipe = -1;

}  // namespace

int RunCrashLoop(Op op, const std::function<void()> &setUp, const std::function<int()> &operation,
                 const std::function<void(int n, const ChildEnd &end)> &check, int cap) {
    for (int n = 1; n <= cap; ++n) {
        // Done anew for each n, since the child before may have left the files half changed.
        setUp();
        pid_t child = Fork([&] {
            plat::fault::Reset();
            plat::fault::CrashNth(op, n);
            return operation();
        });
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            return n - 1;
        }
        ChildEnd end = WaitFor(child);
        // Runs before the loop decides to stop, so the child that was not killed is checked too.
        check(n, end);
        if (!end.killed) return n - 1;
    }
    ADD_FAILURE() << "a crash at call " << cap << " still ended the child: the loop did not "
                  << "reach the end of the operation's calls";
    return cap;
}

int RunCrashLoops(const std::vector<Op> &ops, const std::function<void()> &setUp,
                  const std::function<int()> &operation,
                  const std::function<void(Op op, int n, const ChildEnd &end)> &check, int cap) {
    int total = 0;
    for (Op op : ops)
        total += RunCrashLoop(op, setUp, operation, [&](int n, const ChildEnd &end) { check(op, n, end); }, cap);
    return total;
}

ChildEnd RunBeside(const HoldPoint &point, const std::function<int()> &held,
                   const std::function<int()> &beside, int *besideCode) {
    int fds[2];
    *besideCode = -1;
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    pid_t child = Fork([&] {
        close(fds[0]);
        gHoldPipe = fds[1];
        plat::fault::Reset();
        plat::fault::HoldNth(point.op, point.n, point.milliseconds, [] {
            char reached = 1;
            (void)!write(gHoldPipe, &reached, 1);
        });
        return held();
    });
    // The parent must drop its write end before reading: otherwise a child that ends without
    // reaching the point would never give end of file, and the read would wait for ever.
    close(fds[1]);
    char reached = 0;
    ssize_t got;
    while ((got = read(fds[0], &reached, 1)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    // One byte means the child is at the held call; 0 means it ended first. The hold ends by time
    // and not when `beside` returns, so `beside` has to finish within point.milliseconds to stay
    // inside the window.
    if (got == 1) *besideCode = beside();
    return WaitFor(child);
}

}  // namespace veltest
