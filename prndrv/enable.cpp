// ENABLE and DISABLE: a context's device block filled, and its open job ended.
#include <cstring>

#include "prndrv/prndrv.h"

namespace prndrv {

int16_t Enable(void *deviceOrInfo, uint16_t style, const char *outputName) {
    if (!deviceOrInfo) return 0;
    if (style & plat::kEnableInquire) {
        plat::DeviceInfo info = PassThroughDeviceInfo();
        std::memcpy(deviceOrInfo, &info, sizeof info);
        return sizeof info;
    }
    auto *block = static_cast<DeviceBlock *>(deviceOrInfo);
    // A block that is refused is left unmarked, so that no escape takes it for a device.
    std::memset(block, 0, sizeof *block);
    if (style & plat::kEnableInfoContext) {
        block->kind = kKindInformation;
    } else {
        // A device context prints to its output: without one there is nowhere to print.
        if (!outputName) return 0;
        size_t length = strnlen(outputName, kOutputNameSize);
        if (length >= kOutputNameSize) return 0;
        block->kind = kKindDevice;
        std::memcpy(block->outputName, outputName, length);
    }
    block->deviceMark = kDeviceMark;
    block->job = kNoJob;
    block->contextHandle = 0;
    return 1;
}

int16_t Disable(DeviceBlock *block) {
    if (!Usable(block)) return 0;
    if (block->job == kNoJob) return 1;
    plat::HJOB job = block->job;
    block->job = kNoJob;
    if (plat::EndSpoolPage(job) <= 0) {
        plat::DeleteJob(job, 0);
        return 0;
    }
    return plat::CloseJob(job) > 0 ? 1 : 0;
}

}  // namespace prndrv
