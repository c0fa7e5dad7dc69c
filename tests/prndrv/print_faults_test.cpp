// Print runs on VELPRN.DRV under fault injection: whichever file call or spooler call fails, the
// escape that met it reports the failure, the job is gone, and nothing is printed: no output
// file, no spool file, no open file or job left. A run that meets no fault prints every byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "print_run_support.h"
#include "support/fault_loop.h"

using namespace plat;
using prntest::EscapeNoInput;
using prntest::EveryByte;
using prntest::OpenPassThrough;
using prntest::PassThrough;
using prntest::PrintScratch;
using prntest::StartDoc;

namespace {

const std::vector<veltest::FaultKind> &PrintFaults() {
    static const std::vector<veltest::FaultKind> kinds = [] {
        std::vector<veltest::FaultKind> all = veltest::FileFaults();
        all.push_back({fault::Op::Spool});
        return all;
    }();
    return kinds;
}

// How a run ends: with ENDDOC, or by deleting the context with the job open (DISABLE).
enum class Ending { EndDoc, DeleteContext };

struct PrintRun {
    std::vector<std::function<int16_t(HDC)>> steps;
    std::string printed;  // what a run that meets no fault leaves
};

PrintRun TwoPages(Ending ending) {
    std::string page1 = EveryByte(700, 5), page2 = EveryByte(90, 11);
    PrintRun run;
    run.steps = {
        [](HDC dc) { return StartDoc(dc); },
        [page1](HDC dc) { return PassThrough(dc, std::string_view(page1).substr(0, 400)); },
        [page1](HDC dc) { return PassThrough(dc, std::string_view(page1).substr(400)); },
        [](HDC dc) { return EscapeNoInput(dc, NEWFRAME); },
        [page2](HDC dc) { return PassThrough(dc, page2); },
        [](HDC dc) { return EscapeNoInput(dc, NEWFRAME); },
    };
    if (ending == Ending::EndDoc) run.steps.push_back([](HDC dc) { return EscapeNoInput(dc, ENDDOC); });
    run.printed = page1 + "\r\nshowpage\r\n" + page2 + "\r\nshowpage\r\n";
    return run;
}

struct FaultCase {
    const char *port;
    Ending ending;
};

TEST(PrintFaults, AFailingCallDeletesTheJobAndPrintsNothing) {
    const FaultCase cases[] = {{"OUT.PRN", Ending::EndDoc},
                               {"FILE:", Ending::EndDoc},
                               {"OUT.PRN", Ending::DeleteContext}};
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(std::string(c.port) + (c.ending == Ending::EndDoc ? ", ENDDOC" : ", DeleteDC"));
        PrintScratch dir;
        std::string output = dir.file("OUT.PRN");
        bool toFile = std::string(c.port) == "OUT.PRN";
        PrintRun run = TwoPages(c.ending);
        int filesBefore = OpenFileCount();
        veltest::RunFaultLoops(PrintFaults(), [&](const veltest::FaultPoint &point) {
            SCOPED_TRACE(point.Describe());
            std::error_code ec;
            std::filesystem::remove(output, ec);
            for (const std::string &name : dir.SpoolFiles()) std::filesystem::remove(dir.spool() + "/" + name, ec);
            HDC dc = OpenPassThrough(c.port);
            ASSERT_NE(dc, 0);
            point.Arm();
            int16_t failure = 1;
            size_t step = 0;
            for (; step < run.steps.size() && failure > 0; ++step) failure = run.steps[step](dc);
            bool failed = failure <= 0;
            if (failed) {
                // The job is gone: the escapes that need one refuse.
                EXPECT_EQ(PassThrough(dc, "after the failure"), 0);
                EXPECT_EQ(EscapeNoInput(dc, ENDDOC), -1);
            }
            EXPECT_TRUE(DeleteDC(dc));
            bool fired = point.Fired();
            fault::Reset();
            EXPECT_EQ(OpenJobCount(), 0);
            EXPECT_EQ(OpenFileCount(), filesBefore);
            std::vector<std::string> spooled = dir.SpoolContents();
            bool written = veltest::HostExists(output);
            if (failed) {
                EXPECT_TRUE(fired) << "step " << step << " failed with " << failure << " without a fault";
                EXPECT_FALSE(written) << "a partial output was left";
                EXPECT_TRUE(spooled.empty()) << "a spool file was left";
            } else if (c.ending == Ending::DeleteContext && fired) {
                // DISABLE reports nothing to the caller; what it could not print is not printed.
                EXPECT_TRUE(spooled.empty());
                if (written) {
                    EXPECT_EQ(veltest::ReadText(output), run.printed);
                }
            } else {
                EXPECT_EQ(toFile ? veltest::ReadText(output) : (spooled.size() == 1 ? spooled[0] : ""), run.printed);
                EXPECT_EQ(spooled.size(), toFile ? 0u : 1u);
            }
        });
    }
}

}  // namespace
