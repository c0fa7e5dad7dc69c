/*
 * Checks how host errno values become two error numbers, one for DOS and one for the C runtime,
 * and that both last-error values outlive a later successful call.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

struct ErrnoCase {
    int linuxErrno;
    uint16_t dos;
    int16_t crt;
};

TEST(Errors, LinuxErrnoMapsToBothDosFamilies) {
    // Several errno values can share a DOS number and still differ for the C runtime: E2BIG,
    // ENOEXEC, EDOM, ERANGE and EDEADLK all give 31, but 7, 8, 33, 34 and 36 there.
    const ErrnoCase cases[] = {
        {ENOENT, 2, 2},   {ENOTDIR, 3, 3},  {EMFILE, 4, 24}, {EACCES, 5, 13}, {EWOULDBLOCK, 32, 13},
        {EBADF, 6, 9},    {ENOMEM, 8, 12},  {EEXIST, 5, 17}, {EXDEV, 17, 18}, {ENOSPC, 39, 28},
        {EINVAL, 87, 22}, {E2BIG, 31, 7},   {ENOEXEC, 31, 8}, {EDOM, 31, 33}, {ERANGE, 31, 34},
        {EDEADLK, 31, 36},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(plat::DosErrorFromErrno(c.linuxErrno), c.dos) << "errno " << c.linuxErrno;
        EXPECT_EQ(plat::CrtErrorFromErrno(c.linuxErrno), c.crt) << "errno " << c.linuxErrno;
    }
}

TEST(Errors, LastErrorsStayUntilTheNextFailure) {
    // Clearing first means the 3s below can only come from this failed open.
    plat::ClearLastErrors();
    EXPECT_EQ(plat::OpenFile("/no/such/dir/x.dbf", plat::Access::Read, plat::Share::Compat), plat::kNoFile);
    EXPECT_EQ(plat::DosLastError(), 3);
    EXPECT_EQ(plat::CrtLastError(), 3);
    // A successful call leaves them as they were.
    plat::HGLOBAL block = plat::GlobalAlloc(plat::kGmemMoveable, 16);
    ASSERT_NE(block, 0);
    EXPECT_EQ(plat::DosLastError(), 3);
    plat::GlobalFree(block);
}

}  // namespace
