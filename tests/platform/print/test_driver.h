// The test printer driver's set-up (ENABLE's initialisation data) and what it records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TestDriverSetup {
    int16_t dpi = 300;
    int16_t pageWidth = 200, pageHeight = 100;
    int16_t blockSize = 40;
    bool failInquire = false;
    bool failEnable = false;
};

struct TestDriverLog {
    std::vector<uint16_t> styles;     // of each ENABLE
    std::string deviceType, outputName;
    std::vector<uint16_t> escapes;    // each CONTROL
    uint16_t abortDc = 0;             // the context handle SETABORTPROC handed over
    int disables = 0;
};
