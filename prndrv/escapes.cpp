// CONTROL: the escapes of a print run, each checking its block, its job and its input first.
#include <cstring>
#include <vector>

#include "platform/endian.h"
#include "prndrv/prndrv.h"

namespace prndrv {
namespace {

// The first 16-bit word of an escape's input.
uint16_t FirstWord(const void *in) { return plat::LoadU16(in); }

// A failed spooler call ends the job: nothing partial may be printed.
int16_t DropJob(DeviceBlock *block, int16_t failure) {
    plat::DeleteJob(block->job, 0);
    block->job = kNoJob;
    return failure;
}

int16_t EndDoc(DeviceBlock *block) {
    if (!HasJob(block)) return kRefused;
    if (int16_t ended = plat::EndSpoolPage(block->job); ended <= 0) return DropJob(block, ended);
    int16_t closed = plat::CloseJob(block->job);
    block->job = kNoJob;
    return closed > 0 ? kDone : closed;
}

int16_t StartDoc(DeviceBlock *block, const char *documentName) {
    if (!documentName || !Usable(block)) return kRefused;
    if (block->job != kNoJob)
        if (int16_t ended = EndDoc(block); ended <= 0) return ended;
    plat::HJOB job = plat::OpenJob(block->outputName, documentName, block->contextHandle);
    if (job <= 0) return job;
    block->job = job;
    if (int16_t started = plat::StartSpoolPage(job); started <= 0) return DropJob(block, started);
    return kDone;
}

int16_t AbortDoc(DeviceBlock *block) {
    if (!Usable(block)) return kRefused;
    if (block->job == kNoJob) return kRefused;
    int16_t deleted = plat::DeleteJob(block->job, 0);
    block->job = kNoJob;
    return deleted;
}

// The input is a 16-bit count and that many bytes. The result says how many were written, so a
// count that does not fit a positive 16-bit result (above 32767) is refused rather than written
// and then reported as a failure.
int16_t PassThrough(DeviceBlock *block, const void *in) {
    if (!in || !HasJob(block)) return kUnsupported;
    uint16_t count = FirstWord(in);
    if (count > INT16_MAX) return kUnsupported;
    int16_t written = 0;
    if (count > 0) {
        written = plat::WriteSpool(block->job, static_cast<const uint8_t *>(in) + sizeof count,
                                   static_cast<int16_t>(count));
        if (written <= 0) return DropJob(block, written);
    }
    plat::QueryAbort(block->contextHandle, 0);  // lets the abort procedure see a Cancel
    return written;
}

int16_t NewFrame(DeviceBlock *block, void *out) {
    if (!HasJob(block)) return kRefused;
    std::string_view text = PageEndText();
    std::vector<uint8_t> input(sizeof(uint16_t) + text.size());
    plat::StoreU16(input.data(), static_cast<uint16_t>(text.size()));
    std::memcpy(input.data() + sizeof(uint16_t), text.data(), text.size());
    return Control(block, plat::PASSTHROUGH, input.data(), out);
}

bool EscapeSupported(uint16_t escape) {
    switch (escape) {
    case plat::NEWFRAME:
    case plat::ABORTDOC:
    case plat::QUERYESCSUPPORT:
    case plat::SETABORTPROC:
    case plat::STARTDOC:
    case plat::ENDDOC:
    case plat::PASSTHROUGH: return true;
    default: return false;
    }
}

}  // namespace

int16_t Control(DeviceBlock *block, uint16_t escape, const void *in, void *out) {
    switch (escape) {
    case plat::NEWFRAME: return NewFrame(block, out);
    case plat::ABORTDOC: return AbortDoc(block);
    case plat::QUERYESCSUPPORT:
        if (!in || !Usable(block)) return kUnsupported;
        return EscapeSupported(FirstWord(in)) ? 1 : 0;
    case plat::SETABORTPROC:
        if (!in || !Usable(block)) return kRefused;
        block->contextHandle = FirstWord(in);
        return kDone;
    case plat::STARTDOC: return StartDoc(block, static_cast<const char *>(in));
    case plat::ENDDOC: return EndDoc(block);
    case plat::PASSTHROUGH: return PassThrough(block, in);
    default: return kUnsupported;
    }
}

}  // namespace prndrv
