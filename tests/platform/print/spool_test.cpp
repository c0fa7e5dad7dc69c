// The spooler: where a job's bytes go (a file, kept in the spool directory), what a deleted or
// failed job leaves (nothing), the order of its calls, and every file fault on the way.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/spool.h"
#include "print_test_support.h"
#include "support/fault_loop.h"

using namespace plat;
using printtest::PrintScratch;
using veltest::HostExists;
using veltest::ReadText;

namespace {

// One job of three writes on two pages; gives CloseJob's result, or the first failure (after
// which the job is deleted, as a driver does).
int16_t PrintJob(const char *port, const std::vector<std::string> &pages) {
    // OpenJob's failure is folded into 0, so a caller has just two cases to tell apart: 1 for a
    // printed job, and zero or less for a failed one.
    HJOB job = OpenJob(port, "Test document", 0);
    if (job <= 0) return 0;
    for (const std::string &page : pages) {
        int16_t r = StartSpoolPage(job);
        // The page goes out in pieces of five bytes, so one page takes several writes: the first
        // page has 16 bytes and is sent as 5, 5, 5 and 1. The test on r stops the loop at the
        // first failure, and an empty page goes straight on to EndSpoolPage.
        for (size_t at = 0; r > 0 && at < page.size(); at += 5) {
            std::string part = page.substr(at, 5);
            r = WriteSpool(job, part.data(), static_cast<int16_t>(part.size()));
            // A short count is turned into SP_ERROR, so that a job with missing bytes takes the
            // same way out as a failed one.
            if (r > 0 && r != static_cast<int16_t>(part.size())) r = SP_ERROR;
        }
        if (r > 0) r = EndSpoolPage(job);
        // The job has to be deleted before the return, or it would stay open and keep its spool
        // file. A failing CloseJob gets no DeleteJob after it: the fault tests below expect no
        // open job then either, so CloseJob must give the job up by itself.
        if (r <= 0) {
            DeleteJob(job, 0);
            return r;
        }
    }
    return CloseJob(job);
}

// kAll is built from kPages and so must stay below it. It is what an output file should hold: the
// pages joined, with nothing added between them.
const std::vector<std::string> kPages = {"%!PS page one\r\n\x0c", "page two\x00\xff bytes\x0c"};
const std::string kAll = kPages[0] + kPages[1];

TEST(Spool, APortGoesToAFileAKeptSpoolFileOrAMappedPath) {
    // One key is written with its colon and one without, and the mapped path has a backslash
    // although the file is looked for below as out/MAPPED.PRN.
    PrintScratch scratch("[VelPorts]\nLPT2:=" + std::string("out\\MAPPED.PRN") + "\nCOM1=kept:\n");
    // The directory must be there before the job is opened, since a port in a missing directory is
    // refused.
    std::filesystem::create_directory(scratch.file("out"));

    // A path: the file gets exactly the bytes, the spool directory is left empty.
    ASSERT_EQ(PrintJob(scratch.file("direct.prn").c_str(), kPages), 1);
    EXPECT_EQ(ReadText(scratch.file("direct.prn")), kAll);
    EXPECT_TRUE(scratch.SpoolFiles().empty());

    // Mapped ports, with and without the colon written in WIN.INI.
    ASSERT_EQ(PrintJob("lpt2:", kPages), 1);
    EXPECT_EQ(ReadText(scratch.file("out/MAPPED.PRN")), kAll);
    EXPECT_TRUE(scratch.SpoolFiles().empty());

    // FILE:, an unmapped port and a port mapped to a port name keep the spool file as output.
    for (const char *port : {"FILE:", "LPT1:", "COM1:"}) {
        SCOPED_TRACE(port);
        HJOB job = OpenJob(port, "Kept", 0);
        ASSERT_GT(job, 0);
        // The path has to be fetched while the job is open; after CloseJob the same call gives an
        // empty string.
        std::string path = JobSpoolPath(job);
        EXPECT_EQ(std::filesystem::path(path).parent_path(), scratch.spool());
        ASSERT_EQ(StartSpoolPage(job), 1);
        ASSERT_EQ(WriteSpool(job, kAll.data(), static_cast<int16_t>(kAll.size())), static_cast<int16_t>(kAll.size()));
        ASSERT_EQ(CloseJob(job), 1);  // the page still open is ended
        EXPECT_EQ(ReadText(path), kAll);
        EXPECT_EQ(JobSpoolPath(job), "");
    }
    // Nothing is removed between the rounds, so two jobs sharing one name would show here as fewer
    // than three files.
    EXPECT_EQ(scratch.SpoolFiles().size(), 3u) << "each kept job has a file of its own";
    EXPECT_EQ(OpenJobCount(), 0);
}

TEST(Spool, ADeletedJobLeavesNothing) {
    PrintScratch scratch;
    // Both kinds of output are tried: a job bound for a named file, and one whose spool file would
    // itself have been the output.
    for (std::string port : {scratch.file("never.prn"), std::string("FILE:")}) {
        HJOB job = OpenJob(port.c_str(), "Deleted", 0);
        ASSERT_GT(job, 0);
        ASSERT_EQ(StartSpoolPage(job), 1);
        ASSERT_EQ(WriteSpool(job, "abc", 3), 3);
        EXPECT_EQ(DeleteJob(job, 0), 1);
        // The handle is dead after the first delete, so a second delete and a late close are both
        // refused.
        EXPECT_EQ(DeleteJob(job, 0), SP_ERROR);
        EXPECT_EQ(CloseJob(job), SP_ERROR);
        EXPECT_FALSE(HostExists(scratch.file("never.prn")));
        EXPECT_TRUE(scratch.SpoolFiles().empty());
    }
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST(Spool, CallsOutOfOrderOrOnNoJobFail) {
    PrintScratch scratch;
    HJOB job = OpenJob("FILE:", "Order", 0);
    ASSERT_GT(job, 0);
    // The refused calls must not spoil the job: it can still start a page afterwards.
    EXPECT_EQ(WriteSpool(job, "x", 1), SP_ERROR) << "no page started";
    EXPECT_EQ(EndSpoolPage(job), SP_ERROR);
    ASSERT_EQ(StartSpoolPage(job), 1);
    EXPECT_EQ(StartSpoolPage(job), SP_ERROR) << "a page is open";
    // A null pointer is accepted with a count of zero, where nothing is read. With a count of 3 it
    // is an error, as is a negative count even with good data.
    EXPECT_EQ(WriteSpool(job, nullptr, 0), 0);
    EXPECT_EQ(WriteSpool(job, nullptr, 3), SP_ERROR);
    EXPECT_EQ(WriteSpool(job, "x", -1), SP_ERROR);
    // The page opened above has outlived four calls after it, three of them refused, and still
    // ends normally.
    EXPECT_EQ(EndSpoolPage(job), 1);
    EXPECT_EQ(DeleteJob(job, 0), 1);
    // Zero, a negative number and a value that belongs to no job must be turned away by each call
    // that takes a handle.
    for (HJOB bad : {HJOB{0}, HJOB{-1}, HJOB{0x7FFF}}) {
        EXPECT_EQ(StartSpoolPage(bad), SP_ERROR);
        EXPECT_EQ(WriteSpool(bad, "x", 1), SP_ERROR);
        EXPECT_EQ(EndSpoolPage(bad), SP_ERROR);
        EXPECT_EQ(CloseJob(bad), SP_ERROR);
        EXPECT_EQ(DeleteJob(bad, 0), SP_ERROR);
        EXPECT_FALSE(SetJobFormat(bad, JobFormat::Pdf));
    }
}

TEST(Spool, AJobThatCannotStartGivesZero) {
    PrintScratch scratch;
    // The CUPS client library reads this variable, so the queue names below are not looked up on
    // the server that the machine really uses.
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);  // nothing listens there
    // In order: an empty port, blanks alone, no queue name, two malformed queue names, a queue
    // that cannot be found, and a path whose directory does not exist.
    for (const char *port : {"", "   ", "cups:", "cups:bad/name", "cups:with blank", "cups:NoSuchQueue",
                             "nosuchdir/out.prn"}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(OpenJob(port, "Doc", 0), 0);
    }
    EXPECT_EQ(OpenJob(nullptr, "Doc", 0), 0);

    // A spool directory that is missing, or is a file, cannot take the job.
    scratch.Write("plainfile", "x");
    for (std::string dir : {scratch.file("missing"), scratch.file("plainfile")}) {
        SCOPED_TRACE(dir);
        // WIN.INI is rewritten in each round, so SpoolDirectory has to notice the new setting and
        // not answer with an earlier one.
        veltest::WriteText(scratch.file("WIN.INI"), "[VelPrint]\nSpoolDir=" + dir + "\n");
        EXPECT_EQ(SpoolDirectory(), "");
        EXPECT_EQ(OpenJob("FILE:", "Doc", 0), 0);
    }
    if (geteuid() != 0) {  // the superuser writes into any directory
        // The mode is replaced, not added to: the owner can list and enter the directory but
        // cannot make a file in it.
        std::filesystem::permissions(scratch.spool(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        scratch.SetIni("");
        EXPECT_EQ(OpenJob("FILE:", "Doc", 0), 0);
    }
    // These two counts cover the refusals above: a failed OpenJob must hand back any file or job
    // entry it had taken.
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(OpenJobCount(), 0);
}

TEST(Spool, TheDefaultSpoolDirectoryIsTheUsersAndIsMade) {
    PrintScratch scratch;
    // An empty WIN.INI has no SpoolDir, which leaves the choice to the environment.
    veltest::WriteText(scratch.file("WIN.INI"), "");
    setenv("XDG_STATE_HOME", scratch.file("state").c_str(), 1);
    // This call also makes the directory, parents included, so the check below depends on it
    // having run.
    EXPECT_EQ(SpoolDirectory(), scratch.file("state") + "/vel/spool");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.file("state/vel/spool")));
    // Without XDG_STATE_HOME the path is built from HOME, with .local/state in between.
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", scratch.file("home").c_str(), 1);
    EXPECT_EQ(SpoolDirectory(), scratch.file("home") + "/.local/state/vel/spool");
}

TEST(Spool, EveryFileFaultGivesTheWholeJobOrNothing) {
    PrintScratch scratch;
    std::string target = scratch.file("target.prn");
    for (std::string port : {target, std::string("FILE:")}) {
        SCOPED_TRACE(port);
        // The count is compared with this starting value after each fault, so a file left open by
        // one round is noticed at once.
        int filesBefore = OpenFileCount();
        veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            std::error_code ec;
            std::filesystem::remove(target, ec);
            // The last round's output is cleared before the fault is armed; a kept spool file or
            // an old target would otherwise be taken for this round's work.
            for (const std::string &name : scratch.SpoolFiles()) std::filesystem::remove(scratch.spool() + "/" + name, ec);
            point.Arm();
            int16_t result = PrintJob(port.c_str(), kPages);
            bool fired = point.Fired();
            EXPECT_EQ(OpenFileCount(), filesBefore);
            EXPECT_EQ(OpenJobCount(), 0);
            std::vector<std::string> spooled = scratch.SpoolFiles();
            // The result decides what must be on disk: 1 means the whole output in its one right
            // place, anything else means no output at all.
            if (result == 1) {
                if (port == target) {
                    EXPECT_EQ(ReadText(target), kAll);
                    EXPECT_TRUE(spooled.empty());
                } else {
                    ASSERT_EQ(spooled.size(), 1u);
                    EXPECT_EQ(ReadText(scratch.spool() + "/" + spooled[0]), kAll);
                }
                // A fault that fired may still end in a printed job, for instance when the rest of
                // a short write is sent again. A write that failed with no bytes taken may not.
                EXPECT_FALSE(fired && point.kind().shortBytes == 0 &&
                             point.kind().op == fault::Op::Write)
                    << "a failed write cannot end in a printed job";
            } else {
                // With no fault fired there is no excuse for a failure, so this catches a job that
                // failed for another reason.
                EXPECT_TRUE(fired);
                EXPECT_LE(result, 0);
                EXPECT_FALSE(HostExists(target)) << "a partial output was left";
                EXPECT_TRUE(spooled.empty()) << "a spool file was left";
            }
        });
    }
}

TEST(Spool, EverySpoolerCallCanBeMadeToFailAndThenPrintsNothing) {
    PrintScratch scratch;
    std::string target = scratch.file("target.prn");
    veltest::RunFaultLoop({fault::Op::Spool}, [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        std::error_code ec;
        std::filesystem::remove(target, ec);
        point.Arm();
        int16_t result = PrintJob(target.c_str(), kPages);
        bool fired = point.Fired();
        // Fired is read first, then the fault is disarmed so that the checks below run
        // undisturbed.
        fault::Reset();
        EXPECT_EQ(OpenJobCount(), 0);
        EXPECT_TRUE(scratch.SpoolFiles().empty());
        // A fault that was not reached must change nothing, so that round has to print the
        // complete job.
        if (fired) {
            EXPECT_LE(result, 0);
            EXPECT_FALSE(HostExists(target));
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(ReadText(target), kAll);
        }
    });
}

}  // namespace
