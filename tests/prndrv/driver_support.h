// VELPRN.DRV loaded as the platform loads a printer driver, and its entry points.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "platform/spool.h"
#include "platform/ui/printer.h"

namespace prntest {

// A device block as the platform hands one over: 102 zeroed bytes.
using Block = std::array<uint8_t, 102>;

int16_t Word(const Block &block, size_t offset);
std::string OutputName(const Block &block);

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ENABLE of a device context for `port`, or of an information context.
    int16_t EnableDevice(Block *block, const char *port);
    int16_t EnableInformation(Block *block);
    // CONTROL with a 16-bit word as the input.
    int16_t ControlWord(Block *block, uint16_t escape, uint16_t word);

    plat::HINSTANCE module = 0;
    plat::ENABLEPROC enable = nullptr;
    plat::DISABLEPROC disable = nullptr;
    plat::CONTROLPROC control = nullptr;
    plat::DEVICEMODEPROC deviceMode = nullptr;
};

}  // namespace prntest
