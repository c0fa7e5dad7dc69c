// Allocation failures of the C++ library for tests: a program that links this helper replaces
// the global operator new, which can be made to throw std::bad_alloc at its n-th call, as it
// would when the system has no memory left. The loop below drives it as RunFaultLoop drives the
// platform's faults: n = 1, 2, ... until the armed failure no longer fires, and a failure still
// firing at the cap fails the test.
#pragma once
#include <functional>

namespace veltest {

// Arms the n-th operator new from now on to throw (0 disarms); counting restarts.
void ThrowAtNew(int n);
// Whether the armed failure has thrown since ThrowAtNew.
bool NewThrew();

// For n = 1, 2, ...: runs `setUp`, then `operation` with the n-th operator new armed to throw,
// then `check` disarmed (NewThrew() tells whether the failure fired). Ends after the first
// operation in which nothing threw, which is checked too; gives the number of failure points
// visited. A failure still firing at the cap fails the test.
int RunNewFailureLoop(const std::function<void()> &setUp, const std::function<void()> &operation,
                      const std::function<void(int n)> &check, int cap = 5000);

}  // namespace veltest
