#include "throwing_new.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// Plain counters: operator new runs before and after every static object.
int gArmedAt = 0;
int gCalls = 0;
bool gThrew = false;

void *Allocate(std::size_t size) {
    if (gArmedAt > 0 && ++gCalls == gArmedAt) {
        gThrew = true;
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The nothrow forms are the code's own way of asking for memory it can do without; they are
// replaced only so that every form ends in the same free, and never fail.
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return std::malloc(size == 0 ? 1 : size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace veltest {

void ThrowAtNew(int n) {
    gArmedAt = n;
    gCalls = 0;
    gThrew = false;
}

bool NewThrew() { return gThrew; }

int RunNewFailureLoop(const std::function<void()> &setUp, const std::function<void()> &operation,
                      const std::function<void(int n)> &check, int cap) {
    for (int n = 1; n <= cap; ++n) {
        setUp();
        ThrowAtNew(n);
        operation();
        bool threw = NewThrew();
        gArmedAt = 0;  // disarmed, NewThrew() still answers for the check
        check(n);
        ThrowAtNew(0);
        if (!threw) return n - 1;
    }
    ADD_FAILURE() << "operator new failing at call " << cap << " still threw: the loop did not "
                  << "reach the end of the operation's allocations";
    return cap;
}

}  // namespace veltest
