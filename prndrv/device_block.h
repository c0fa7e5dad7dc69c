// The pass-through driver's device block: what ENABLE fills for each printer context and every
// other entry point gets back. 102 bytes, 16-bit words little-endian:
//
//   offset size field
//   0      2    deviceMark     1 marks a real device; 0 a block ENABLE did not fill
//   2      30   unused         zero
//   32     2    kind           1 device context (can print), 2 information context
//   34     64   outputName     the port or file name given to ENABLE, NUL-ended (empty for an
//                              information context)
//   98     2    job            the open spool job, -1 none
//   100    2    contextHandle  the printer context handle the abort-procedure escape brought,
//                              0 until then; jobs are opened for it and ask it about cancelling
#pragma once
#include <cstddef>
#include <cstdint>

namespace prndrv {

inline constexpr int16_t kDeviceMark = 1;
inline constexpr int16_t kKindDevice = 1, kKindInformation = 2;
inline constexpr int16_t kNoJob = -1;
inline constexpr size_t kOutputNameSize = 64;  // the name and its NUL

#pragma pack(push, 1)
struct DeviceBlock {
    int16_t deviceMark;
    uint8_t unused[30];
    int16_t kind;
    char outputName[kOutputNameSize];
    int16_t job;
    uint16_t contextHandle;
};
#pragma pack(pop)
static_assert(sizeof(DeviceBlock) == 102);
static_assert(offsetof(DeviceBlock, deviceMark) == 0);
static_assert(offsetof(DeviceBlock, unused) == 2);
static_assert(offsetof(DeviceBlock, kind) == 32);
static_assert(offsetof(DeviceBlock, outputName) == 34);
static_assert(offsetof(DeviceBlock, job) == 98);
static_assert(offsetof(DeviceBlock, contextHandle) == 100);

// A block that can print: filled by ENABLE for a device context.
inline bool Usable(const DeviceBlock *block) {
    return block && block->deviceMark != 0 && block->kind == kKindDevice;
}
inline bool HasJob(const DeviceBlock *block) { return Usable(block) && block->job != kNoJob; }

}  // namespace prndrv
