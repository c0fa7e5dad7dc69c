// The print spooler: jobs in spool files, sent at the end to a file, a CUPS queue, or kept.
#include "platform/spool.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/dosdir.h"
#include "platform/dospath.h"
#include "platform/files.h"
#include "platform/internal.h"
#include "platform/profile.h"
#include "platform/spool_internal.h"

namespace plat {
namespace {

enum class PortKind : uint8_t { KeepSpool, File, Cups };

struct Port {
    PortKind kind = PortKind::KeepSpool;
    std::string target;  // the DOS path of a file port, the queue of a CUPS port
};

struct Job {
    std::string spoolPath;  // host path
    HFILE file = kNoFile;
    Port port;
    std::string document;
    HDC dc = 0;
    JobFormat format = JobFormat::Raw;
    bool pageOpen = false;
    bool spoiled = false;
};

// The open jobs. A job still open when the process ends was never printed: its spool file goes
// (by the host's own removal, as the platform's file table may already be gone).
struct JobTable {
    std::map<HJOB, Job> jobs;
    ~JobTable() {
        std::error_code ignored;
        for (auto &[handle, job] : jobs)
            if (!job.spoolPath.empty()) std::filesystem::remove(job.spoolPath, ignored);
    }
};

std::map<HJOB, Job> &Jobs() {
    static JobTable table;
    return table.jobs;
}

Job *FindJob(HJOB job) {
    auto found = Jobs().find(job);
    return found == Jobs().end() ? nullptr : &found->second;
}

HJOB NewJobHandle() {
    static HJOB next = 1;
    for (;;) {
        HJOB h = next;
        next = next >= 0x7FFF ? 1 : static_cast<HJOB>(next + 1);
        if (!Jobs().count(h)) return h;
    }
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : s.substr(start);
}

bool StartsWithNoCase(const std::string &s, std::string_view prefix) {
    return s.size() >= prefix.size() && detail::EqualNoCase(s.substr(0, prefix.size()), prefix);
}

// What a port names: looked up in [VelPorts] as written, then without its final colon.
bool ResolvePort(const std::string &outputName, Port *port) {
    std::string name = Trim(outputName);
    if (name.empty()) return false;
    std::string mapped = ProfileString("VelPorts", name);
    if (mapped.empty() && name.back() == ':') mapped = ProfileString("VelPorts", name.substr(0, name.size() - 1));
    std::string where = mapped.empty() ? name : Trim(mapped);
    if (StartsWithNoCase(where, "cups:")) {
        port->kind = PortKind::Cups;
        port->target = where.substr(5);
        return detail::CupsQueueNameValid(port->target);
    }
    if (where.back() == ':') {
        port->kind = PortKind::KeepSpool;
        return true;
    }
    port->kind = PortKind::File;
    port->target = where;
    return true;
}

// Removes a spool file or a partial output. When the platform's delete is refused (as fault
// injection can make it), the host's own removal is tried, so that no job leaves bytes behind.
void RemoveFile(const std::string &path) {
    if (path.empty() || DeleteFile(path)) return;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Closes the spool file and removes it: the job prints nothing.
void Discard(Job &job) {
    if (job.file != kNoFile) CloseFile(job.file);
    job.file = kNoFile;
    RemoveFile(job.spoolPath);
    job.spoolPath.clear();
    job.spoiled = true;
}

// A kept PDF is named so that a viewer opens it: "job-....pdf". Where that cannot be, it stays
// complete under its spool name.
void NameAsPdf(Job &job) {
    std::string pdf = job.spoolPath.substr(0, job.spoolPath.size() - 4) + ".pdf";
    if (!DosFileExists(pdf) && RenameFile(job.spoolPath, pdf)) job.spoolPath = pdf;
}

int16_t FailureOfWrite() {
    uint16_t e = DosLastError();
    return e == kDosDiskFull ? SP_OUTOFDISK : SP_ERROR;
}

// A new spool file in the directory, never one that exists (a kept job's output stays).
HFILE CreateSpoolFile(const std::string &directory, std::string *path) {
    static unsigned serial = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        std::string candidate = directory + "/job-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".spl";
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) continue;
        HFILE f = CreateFile(candidate, Share::DenyWrite);
        if (f != kNoFile) *path = candidate;
        return f;
    }
    return kNoFile;
}

// Copies the spool file (open, at any position) into a file port's target.
int16_t WriteToFile(Job &job, const std::string &target) {
    if (SeekFile(job.file, 0, SeekFrom::Start) != 0) return SP_ERROR;
    ResolvedPath resolved = ResolveDosPath(target);
    if (resolved.dosError != 0) return SP_ERROR;
    FileGuard out(CreateFile(target, Share::Exclusive));
    if (!out.valid()) return SP_ERROR;
    std::vector<char> buffer(64 * 1024);
    int16_t result = 1;
    for (;;) {
        int32_t n = ReadFile(job.file, buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (n < 0) {
            result = SP_ERROR;
            break;
        }
        if (n == 0) break;
        int32_t written = WriteFile(out.get(), buffer.data(), static_cast<uint32_t>(n));
        if (written != n) {
            result = written < 0 ? FailureOfWrite() : SP_OUTOFDISK;
            break;
        }
    }
    if (!out.reset() && result == 1) result = SP_ERROR;
    if (result != 1) RemoveFile(resolved.hostPath);
    return result;
}

}  // namespace

std::string SpoolDirectory() {
    std::string configured = Trim(ProfileString("VelPrint", "SpoolDir"));
    std::string host;
    if (!configured.empty()) {
        ResolvedPath resolved = ResolveDosPath(configured);
        if (resolved.dosError != 0) return {};
        host = resolved.hostPath;
    } else if (const char *state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
        host = std::string(state) + "/vel/spool";
    } else if (const char *home = std::getenv("HOME"); home && *home == '/') {
        host = std::string(home) + "/.local/state/vel/spool";
    } else {
        return {};
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(host, ec)) {
        // Only the default is made; a configured directory that is missing is a setting to fix.
        if (!configured.empty()) return {};
        std::filesystem::create_directories(host, ec);
        if (ec) return {};
        std::filesystem::permissions(host, std::filesystem::perms::owner_all, ec);
    }
    return host;
}

HJOB OpenJob(const char *outputName, const char *documentName, HDC dc) {
    if (!outputName || detail::InjectedFailure(fault::Op::Spool)) return 0;
    Job job;
    if (!ResolvePort(outputName, &job.port)) return 0;
    if (job.port.kind == PortKind::Cups && !detail::CupsQueueExists(job.port.target)) return 0;
    // A file port whose folder is missing could never print: say so now rather than at the end.
    if (job.port.kind == PortKind::File && ResolveDosPath(job.port.target).dosError != 0) return 0;
    std::string directory = SpoolDirectory();
    if (directory.empty()) return 0;
    job.file = CreateSpoolFile(directory, &job.spoolPath);
    if (job.file == kNoFile) return 0;
    job.document = documentName ? documentName : "";
    job.dc = dc;
    HJOB handle = NewJobHandle();
    Jobs()[handle] = std::move(job);
    return handle;
}

int16_t StartSpoolPage(HJOB handle) {
    if (detail::InjectedFailure(fault::Op::Spool)) return SP_ERROR;
    Job *job = FindJob(handle);
    if (!job || job->spoiled || job->pageOpen) return SP_ERROR;
    job->pageOpen = true;
    return 1;
}

int16_t EndSpoolPage(HJOB handle) {
    if (detail::InjectedFailure(fault::Op::Spool)) return SP_ERROR;
    Job *job = FindJob(handle);
    if (!job || job->spoiled || !job->pageOpen) return SP_ERROR;
    job->pageOpen = false;
    return 1;
}

int16_t WriteSpool(HJOB handle, const void *bytes, int16_t count) {
    Job *job = FindJob(handle);
    if (!job || job->spoiled || !job->pageOpen || count < 0 || (count > 0 && !bytes)) return SP_ERROR;
    if (count == 0) return 0;
    bool injected = detail::InjectedFailure(fault::Op::Spool) != 0;
    int32_t written = injected ? -1 : WriteFile(job->file, bytes, static_cast<uint32_t>(count));
    if (written == count) return count;
    int16_t failure = injected ? SP_ERROR : written < 0 ? FailureOfWrite() : SP_OUTOFDISK;
    Discard(*job);
    return failure;
}

int16_t CloseJob(HJOB handle) {
    Job *job = FindJob(handle);
    if (!job) return SP_ERROR;
    int16_t result = detail::InjectedFailure(fault::Op::Spool) || job->spoiled ? SP_ERROR : 1;
    if (result == 1) {
        switch (job->port.kind) {
        case PortKind::KeepSpool:
            // The spool file is the output: it stays, complete once it is closed.
            if (!CloseFile(job->file)) result = SP_ERROR;
            job->file = kNoFile;
            if (result == 1 && job->format == JobFormat::Pdf) NameAsPdf(*job);
            break;
        case PortKind::File: result = WriteToFile(*job, job->port.target); break;
        case PortKind::Cups:
            if (SeekFile(job->file, 0, SeekFrom::Start) != 0) result = SP_ERROR;
            else result = detail::CupsPrintFile(job->port.target, job->document, job->file, job->format);
            break;
        }
    }
    if (result != 1 || job->port.kind != PortKind::KeepSpool) Discard(*job);
    Jobs().erase(handle);
    return result;
}

int16_t DeleteJob(HJOB handle, int16_t) {
    Job *job = FindJob(handle);
    if (!job) return SP_ERROR;
    Discard(*job);
    Jobs().erase(handle);
    return 1;
}

bool SetJobFormat(HJOB handle, JobFormat format) {
    Job *job = FindJob(handle);
    if (!job) return false;
    job->format = format;
    return true;
}

std::string JobSpoolPath(HJOB handle) {
    Job *job = FindJob(handle);
    return job ? job->spoolPath : std::string();
}

int OpenJobCount() { return static_cast<int>(Jobs().size()); }

}  // namespace plat
