// Printing on CUPS queues through a private scheduler: its own configuration, spool folders and
// port, a queue whose device is a file, and one that takes no jobs. A pass-through job and a PDF job
// arrive byte for byte; a job the queue refuses, a deleted job and an unknown queue print
// nothing and leave no spool file. Where the scheduler cannot run, the tests say why and skip.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"
#include "print_test_support.h"
#include "support/fault_loop.h"

// Passed to posix_spawn so that the scheduler inherits this process's environment.
extern char **environ;

using namespace plat;
using printtest::PrintScratch;

namespace {

constexpr const char *kCupsd = "/usr/sbin/cupsd";

// Binding to port 0 lets the kernel choose a port, which getsockname then reads back. The socket
// is closed so that the scheduler can bind the number itself. A result of 0 means failure, and
// SetUp then skips the test.
int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// A connection that succeeds shows that something listens on the port; it is closed at once
// without sending anything.
bool Accepts(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// Waits (up to ten seconds) until `ready` holds; the scheduler prints in its own time.
template <typename Fn>
bool WaitFor(Fn ready) {
    for (int i = 0; i < 200; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more look after the last sleep. The condition may run up to 201 times, so it must not
    // build on its earlier runs.
    return ready();
}

// Gives each test its own scheduler and folders, so job lists start empty. SetUp writes the
// configuration, starts the scheduler, points the CUPS client at it and waits for its queue before
// mapping the printer ports.
class PrivateCups : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp early, but TearDown still runs, so it has to cope with a scheduler
        // that was never started.
        if (access(kCupsd, X_OK) != 0) GTEST_SKIP() << kCupsd << " is not installed (Debian cups-daemon)";
        root = scratch.path() + "/cups";
        for (const char *d : {"conf", "spool/tmp", "cache", "state", "log", "out", "bin/backend"})
            std::filesystem::create_directories(root + "/" + d);
        // The scheduler reads its programs as another user: the folders on the way must be open.
        for (std::filesystem::path p = root + "/bin/backend"; p.string().size() >= scratch.path().size(); p = p.parent_path())
            std::filesystem::permissions(p, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
        port = FreePort();
        // The scheduler listens on the loopback address only and asks for no login, so the tests
        // can submit and list jobs without credentials.
        veltest::WriteText(root + "/conf/cupsd.conf",
                           "Listen 127.0.0.1:" + std::to_string(port) +
                               "\nLogLevel debug\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        // The scheduler's working paths are placed under the scratch folder, which keeps it apart
        // from a system scheduler on the same machine.
        veltest::WriteText(root + "/conf/cups-files.conf",
                           "ServerRoot " + root + "/conf\nServerBin " + root + "/bin\n"
                           "RequestRoot " + root + "/spool\nTempDir " + root + "/spool/tmp\nCacheDir " + root +
                           "/cache\nStateDir " + root + "/state\nAccessLog " + root + "/log/access_log\nErrorLog " +
                           root + "/log/error_log\nPageLog " + root + "/log/page_log\n");
        // Both queues exist and are idle, but closedq does not accept jobs. That gives a refusal
        // different from the one for an unknown queue.
        veltest::WriteText(root + "/conf/printers.conf",
                           "<Printer testq>\nPrinterId 1\nInfo Test queue\nDeviceURI copyfile:" + out() +
                               "\nState Idle\nAccepting Yes\nShared No\n</Printer>\n"
                               "<Printer closedq>\nPrinterId 2\nInfo Closed queue\nDeviceURI copyfile:" + root +
                               "/out/closed.prn\nState Idle\nAccepting No\nShared No\n</Printer>\n");
        // The file device: a raw queue runs no filter, and the scheduler's own file: device only
        // takes what a filter writes, so this scheduler has a backend that copies the document
        // into the file its device names ("copyfile:/path"). Kept to its owner, it runs as the
        // scheduler's user.
        std::string backend = root + "/bin/backend/copyfile";
        // Without arguments the script lists its device. With a job it copies the file named by
        // the sixth argument, or standard input if there is none. Stripping the scheme turns
        // copyfile:/a/testq.prn into /a/testq.prn. Each job overwrites the output, so the file
        // holds the latest one only.
        veltest::WriteText(backend, "#!/bin/sh\n"
                                    "[ $# -eq 0 ] && { echo 'file copyfile \"Unknown\" \"Copy to a file\"'; exit 0; }\n"
                                    "out=\"${DEVICE_URI#copyfile:}\"\n"
                                    "if [ -n \"$6\" ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n");
        std::filesystem::permissions(backend, std::filesystem::perms::owner_all);
        // ServerBin points into the scratch tree, so the scheduler's own helper programs have to
        // be linked in from the installed ones.
        for (const char *d : {"daemon", "notifier"})
            std::filesystem::create_directory_symlink(std::string("/usr/lib/cups/") + d, root + "/bin/" + d);

        // These strings must live until the spawn, since argv keeps pointers into them. The -f
        // option keeps the scheduler in the foreground, so the spawned pid is the one TearDown has
        // to stop.
        std::string conf = root + "/conf/cupsd.conf", files = root + "/conf/cups-files.conf";
        const char *argv[] = {kCupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
        if (port == 0 || posix_spawn(&pid, kCupsd, nullptr, nullptr, const_cast<char **>(argv), environ) != 0) {
            // A failed spawn leaves pid unspecified, and TearDown must not signal a stray number.
            pid = 0;
            GTEST_SKIP() << "the scheduler could not be started";
        }
        setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
        // An open port is not enough: the queue must also be known before a job can be sent to it.
        if (!WaitFor([&] { return Accepts(port) && QueueKnown("testq"); })) {
            GTEST_SKIP() << "the private scheduler did not come up; its log:\n"
                         << veltest::ReadText(root + "/log/error_log").substr(0, 4000);
        }
        // LPT3 is mapped on purpose to a queue that the configuration does not define.
        scratch.SetIni("[VelPorts]\nLPT1:=cups:testq\nLPT2:=cups:closedq\nLPT3:=cups:nosuch\n");
    }
    void TearDown() override {
        // The test for a positive pid matters, because kill with pid 0 would signal the test's own
        // process group.
        if (pid > 0) {
            kill(pid, SIGTERM);
            // Waiting reaps the process and makes sure it has ended before the scratch folder goes
            // away.
            waitpid(pid, nullptr, 0);
        }
        unsetenv("CUPS_SERVER");
    }
    bool QueueKnown(const char *name) {
        // Drops the server name the client library remembers, so CUPS_SERVER is read again. Each
        // test may use a different port.
        cupsSetServer(nullptr);
        cups_dest_t *dest = cupsGetNamedDest(nullptr, name, nullptr);
        if (dest) cupsFreeDests(1, dest);
        return dest != nullptr;
    }
    // The jobs the scheduler holds for a queue, completed or not.
    std::vector<std::pair<std::string, ipp_jstate_t>> Jobs(const char *queue) {
        cupsSetServer(nullptr);
        cups_job_t *jobs = nullptr;
        // The 0 asks for the jobs of all users. On failure the count is -1, the loop does not run
        // and the list comes back empty.
        int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
        std::vector<std::pair<std::string, ipp_jstate_t>> list;
        for (int i = 0; i < n; ++i) list.emplace_back(jobs[i].format ? jobs[i].format : "", jobs[i].state);
        cupsFreeJobs(n, jobs);
        return list;
    }
    std::string out() const { return root + "/out/testq.prn"; }
    // Waits until every job of the queue has ended; gives how many of them printed.
    int Printed(const char *queue) {
        int printed = -1;
        WaitFor([&] {
            // The count starts afresh at each poll, or a job that had already printed would be
            // added again.
            printed = 0;
            for (auto &j : Jobs(queue)) {
                // The job states are ordered: pending, held, processing and stopped come before
                // canceled, aborted and completed. A state below canceled therefore means the job
                // is still under way.
                if (j.second < IPP_JSTATE_CANCELED) return false;
                printed += j.second == IPP_JSTATE_COMPLETED;
            }
            return true;
        });
        return printed;
    }
    // Holds when the queue lists exactly this many jobs and all have ended. Canceled and aborted
    // jobs count as ended too, so a caller that needs a printed job must check its state as well.
    bool Completed(const char *queue, size_t count) {
        auto jobs = Jobs(queue);
        if (jobs.size() != count) return false;
        for (auto &j : jobs)
            if (j.second < IPP_JSTATE_CANCELED) return false;
        return true;
    }

    PrintScratch scratch;
    std::string root;
    int port = 0;
    pid_t pid = 0;
};

TEST_F(PrivateCups, APassThroughJobAndAPdfJobArriveByteForByte) {
    // Raw printer data: every byte value, a form feed, an escape sequence.
    std::string raw = "\x1b" "E%!PS\r\nshowpage\r\n";
    // These bytes include zero, so the data is passed with its length, 275 bytes in all, and never
    // as a C string.
    for (int c = 0; c < 256; ++c) raw += static_cast<char>(c);
    raw += '\x0c';
    HJOB job = OpenJob("LPT1:", "Raw job", 0);
    ASSERT_GT(job, 0);
    ASSERT_EQ(StartSpoolPage(job), 1);
    ASSERT_EQ(WriteSpool(job, raw.data(), static_cast<int16_t>(raw.size())), static_cast<int16_t>(raw.size()));
    ASSERT_EQ(EndSpoolPage(job), 1);
    ASSERT_EQ(CloseJob(job), 1);
    // The output is read only after the job has ended, since the backend writes it in its own
    // time.
    ASSERT_TRUE(WaitFor([&] { return Completed("testq", 1); })) << veltest::ReadText(root + "/log/error_log").substr(0, 3000);
    auto jobs = Jobs("testq");
    EXPECT_EQ(jobs[0].first, "application/vnd.cups-raw");
    EXPECT_EQ(jobs[0].second, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(veltest::ReadText(out()), raw);
    EXPECT_TRUE(scratch.SpoolFiles().empty());

    // A drawn document goes as a PDF, the same bytes the driver wrote.
    HDC dc = CreateDC("VELPDF", "PDF", "LPT1:", nullptr);
    ASSERT_NE(dc, 0);
    ASSERT_EQ(Escape(dc, STARTDOC, 9, "PDF job", nullptr), 1);
    ASSERT_TRUE(TextOut(dc, 300, 300, "Printed through CUPS", 20));
    ASSERT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(DeleteDC(dc));
    // Ended jobs stay in the list, so the wait is for two, and the PDF is the second entry.
    ASSERT_TRUE(WaitFor([&] { return Completed("testq", 2); }));
    jobs = Jobs("testq");
    EXPECT_EQ(jobs[1].first, "application/pdf");
    std::string pdf = veltest::ReadText(out());
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    std::string copy = scratch.file("copy.pdf");
    veltest::WriteText(copy, pdf);
    // pdftotext writes the page's text to standard output. If it cannot run, the text stays empty
    // and the check below fails.
    FILE *p = popen(("pdftotext '" + copy + "' -").c_str(), "r");
    std::string text;
    char buffer[512];
    for (size_t n; p && (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    if (p) pclose(p);
    EXPECT_NE(text.find("Printed through CUPS"), std::string::npos) << text;
    EXPECT_TRUE(scratch.SpoolFiles().empty());
}

TEST_F(PrivateCups, ThePassThroughDriversBytesArriveWithTheirPageEnds) {
    scratch.SetIni("[VelPorts]\nLPT1:=cups:testq\n[windows]\ndevice=PostScript Printer,PSCRIPT,LPT1:\n");
    HDC dc = CreateDC("VELPRN", "PostScript Printer", "LPT1:", nullptr);
    ASSERT_NE(dc, 0) << "VELPRN.DRV";
    ASSERT_EQ(Escape(dc, STARTDOC, 9, "PS job", nullptr), 1);
    const std::string page = "%!PS-Adobe-3.0\r\n/Helvetica findfont 12 scalefont setfont\r\n";
    std::string data(2, '\0');
    // The data begins with its own length in two bytes, low byte first. The page is 58 bytes long,
    // so the prefix is 58, 0 and the whole buffer is 60 bytes, while the call answers 58.
    data[0] = static_cast<char>(page.size() & 0xFF);
    data[1] = static_cast<char>(page.size() >> 8);
    data += page;
    ASSERT_EQ(Escape(dc, PASSTHROUGH, static_cast<int16_t>(data.size()), data.data(), nullptr),
              static_cast<int16_t>(page.size()));
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    ASSERT_TRUE(DeleteDC(dc));
    ASSERT_TRUE(WaitFor([&] { return Completed("testq", 1); }));
    EXPECT_EQ(Jobs("testq")[0].first, "application/vnd.cups-raw");
    // The driver adds its own line break and showpage at the page end, even though the data
    // already ended with a line break.
    EXPECT_EQ(veltest::ReadText(out()), page + "\r\nshowpage\r\n");
    EXPECT_TRUE(scratch.SpoolFiles().empty());
}

TEST_F(PrivateCups, ARefusedDeletedOrUnknownJobPrintsNothing) {
    // The queue exists but takes no jobs: the job fails when it closes.
    HJOB job = OpenJob("LPT2:", "Refused", 0);
    ASSERT_GT(job, 0);
    ASSERT_EQ(StartSpoolPage(job), 1);
    ASSERT_EQ(WriteSpool(job, "abc", 3), 3);
    // Opening, starting a page and writing all succeeded; the refusal shows only here, when the
    // job is handed to the queue.
    EXPECT_EQ(CloseJob(job), SP_ERROR);
    EXPECT_TRUE(scratch.SpoolFiles().empty());

    // Deleted before it closes: the scheduler never hears of it.
    job = OpenJob("LPT1:", "Deleted", 0);
    ASSERT_GT(job, 0);
    ASSERT_EQ(StartSpoolPage(job), 1);
    ASSERT_EQ(WriteSpool(job, "abc", 3), 3);
    EXPECT_EQ(DeleteJob(job, 0), 1);

    // A queue the scheduler does not have.
    EXPECT_EQ(OpenJob("LPT3:", "Unknown", 0), 0);
    // A queue named directly, with no port mapped to it, is checked in the same way.
    EXPECT_EQ(OpenJob("cups:AlsoUnknown", "Unknown", 0), 0);
    HDC dc = CreateDC("VELPDF", "PDF", "LPT3:", nullptr);
    // The device context can be made for an unknown queue; the failure comes when the document
    // starts.
    ASSERT_NE(dc, 0);
    EXPECT_LE(Escape(dc, STARTDOC, 3, "Doc", nullptr), 0);
    EXPECT_TRUE(DeleteDC(dc));

    // No wait is needed here: each attempt above had already failed or been deleted when its call
    // returned.
    EXPECT_TRUE(Jobs("testq").empty());
    EXPECT_TRUE(Jobs("closedq").empty());
    EXPECT_FALSE(veltest::HostExists(out()));
    EXPECT_TRUE(scratch.SpoolFiles().empty());
    EXPECT_EQ(OpenJobCount(), 0);
}

// Repeats one job with each file fault in turn. A result of 1 must mean one more printed job with
// all its bytes, and anything else must mean no new job and no output.
TEST_F(PrivateCups, EveryFileFaultPrintsTheWholeJobOrNothing) {
    // The literal is split after the escape byte because the E would otherwise be read as a
    // further hex digit.
    const std::string bytes = "\x1b" "E raw bytes for the queue\x0c";
    // The scheduler keeps its ended jobs between attempts, so each attempt is judged against the
    // count before it.
    int printed = 0;
    veltest::RunFaultLoops(veltest::FileFaults(), [&](const veltest::FaultPoint &point) {
        SCOPED_TRACE(point.Describe());
        std::error_code ec;
        // Clears the output of the attempt before, so that a file found later belongs to this one.
        // The error code keeps a missing file from throwing.
        std::filesystem::remove(out(), ec);
        point.Arm();
        // Stays 0 if the job cannot even be opened, which counts as a failure below.
        int16_t result = 0;
        if (HJOB job = OpenJob("LPT1:", "Faulty", 0); job > 0) {
            result = StartSpoolPage(job);
            if (result > 0) result = WriteSpool(job, bytes.data(), static_cast<int16_t>(bytes.size()));
            if (result > 0) result = EndSpoolPage(job);
            // The else belongs to this last test, so a failure in any step before closing deletes
            // the job. A failed CloseJob is not followed by a delete.
            if (result > 0) result = CloseJob(job);
            else DeleteJob(job, 0);
        }
        bool fired = point.Fired();
        EXPECT_EQ(OpenJobCount(), 0);
        EXPECT_TRUE(scratch.SpoolFiles().empty());
        // Waiting for the queue to settle also catches a job that was reported as failed but
        // reached the scheduler.
        int now = Printed("testq");
        if (result == 1) {
            EXPECT_EQ(now, printed + 1);
            EXPECT_EQ(veltest::ReadText(out()), bytes);
        } else {
            // The job may fail only because a fault fired. The reverse is allowed: a fault may
            // fire and the job still print whole.
            EXPECT_TRUE(fired);
            EXPECT_EQ(now, printed) << "a failed job printed";
            EXPECT_FALSE(veltest::HostExists(out()));
        }
        printed = now;
    });
}

}  // namespace
