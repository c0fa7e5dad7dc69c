/*
 * Loads the driver for each test and turns its exports into typed function pointers, which the
 * tests then call directly. The enabling helpers fill a caller's block through those pointers, and
 * the readers pick words and the output name out of it by fixed offsets.
 */
#include "driver_support.h"

#include <cstring>

namespace prntest {

int16_t Word(const Block &block, size_t offset) { return plat::LoadI16(block.data() + offset); }

std::string OutputName(const Block &block) {
    const char *name = reinterpret_cast<const char *>(block.data() + 34);
    // Reads at most the field's 64 bytes, so a name without a NUL cannot run on into the job word
    // at 98.
    return std::string(name, strnlen(name, 64));
}

void DriverTest::SetUp() {
    module = plat::LoadModule("VELPRN.DRV");
    // Module handles below 32 are error codes, which is also why TearDown frees only from 32 up.
    ASSERT_GE(module, 32) << "VELPRN.DRV not found along VEL_PATH";
    enable = reinterpret_cast<plat::ENABLEPROC>(plat::GetModuleProc(module, "ENABLE"));
    disable = reinterpret_cast<plat::DISABLEPROC>(plat::GetModuleProc(module, "DISABLE"));
    control = reinterpret_cast<plat::CONTROLPROC>(plat::GetModuleProc(module, "CONTROL"));
    deviceMode = reinterpret_cast<plat::DEVICEMODEPROC>(plat::GetModuleProc(module, "DEVICEMODE"));
    ASSERT_TRUE(enable && disable && control && deviceMode);
}

void DriverTest::TearDown() {
    if (module >= 32) plat::FreeModule(module);
}

int16_t DriverTest::EnableDevice(Block *block, const char *port) {
    return enable(block->data(), 0, "Pass-through", port, nullptr);
}

int16_t DriverTest::EnableInformation(Block *block) {
    return enable(block->data(), plat::kEnableInfoContext, "Pass-through", "LPT1:", nullptr);
}

int16_t DriverTest::ControlWord(Block *block, uint16_t escape, uint16_t word) {
    return control(block->data(), escape, &word, nullptr);
}

}  // namespace prntest
