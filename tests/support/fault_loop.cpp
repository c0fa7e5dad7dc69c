#include "fault_loop.h"

#include <gtest/gtest.h>

namespace veltest {

using plat::fault::Op;

const std::vector<FaultKind> &FileFaults() {
    static const std::vector<FaultKind> kinds = {
        {Op::Open, 2},  {Op::Read, 5},       {Op::Read, 5, 1}, {Op::Write, 5},
        {Op::Write, 5, 1}, {Op::Seek, 5},    {Op::Close, 5},   {Op::Delete, 5},
        {Op::Rename, 5}, {Op::Alloc, 8},
    };
    return kinds;
}

void FaultPoint::Arm() const {
    armed_ = true;
    plat::fault::Reset();
    if (kind_.shortBytes > 0)
        plat::fault::ShortNth(kind_.op, n_, kind_.shortBytes);
    else
        plat::fault::FailNth(kind_.op, n_, kind_.dosError);
}

bool FaultPoint::Fired() const { return plat::fault::Fired(); }

std::string FaultPoint::Describe() const {
    static const char *const names[] = {"open", "read", "write", "seek", "close",
                                        "allocation", "delete", "rename", "map"};
    auto index = static_cast<size_t>(kind_.op);
    std::string name = index < std::size(names) ? names[index] : "call";
    std::string how = kind_.shortBytes > 0
                          ? " coming short (" + std::to_string(kind_.shortBytes) + " bytes)"
                          : " failing (DOS error " + std::to_string(kind_.dosError) + ")";
    return name + how + " at call " + std::to_string(n_);
}

int RunFaultLoop(const FaultKind &kind, const std::function<void(const FaultPoint &)> &attempt,
                 int cap) {
    for (int n = 1; n <= cap; ++n) {
        FaultPoint point(kind, n);
        plat::fault::Reset();
        attempt(point);
        bool fired = plat::fault::Fired();
        plat::fault::Reset();
        if (!point.armed()) {
            ADD_FAILURE() << "the attempt never armed its fault (call point.Arm())";
            return n - 1;
        }
        if (!fired) return n - 1;
    }
    ADD_FAILURE() << FaultPoint(kind, cap).Describe() << " still fired: the loop did not reach "
                  << "the end of the operation's calls";
    return cap;
}

int RunFaultLoops(const std::vector<FaultKind> &kinds,
                  const std::function<void(const FaultPoint &)> &attempt, int cap) {
    int total = 0;
    for (const FaultKind &kind : kinds) total += RunFaultLoop(kind, attempt, cap);
    return total;
}

}  // namespace veltest
