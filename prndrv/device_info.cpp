/*
 * Builds the record that Enable copies out for an inquiry, describing a plotter of size 1 by 1
 * whose mapping extents are all 1 to 1.
 */
#include "prndrv/prndrv.h"

namespace prndrv {

plat::DeviceInfo PassThroughDeviceInfo() {
    // The braces zero the record, so fields not set below read as 0.
    plat::DeviceInfo info{};
    info.version = plat::kDeviceInfoVersion;
    info.technology = plat::DT_PLOTTER;
    info.sizeX = info.sizeY = 1;
    info.resolutionX = info.resolutionY = 1;
    info.bitsPixel = info.planes = 1;
    // Must stay the size of the block that Enable clears and fills.
    info.deviceBlockSize = sizeof(DeviceBlock);
    info.aspectX = info.aspectY = info.aspectXY = 1;
    info.styleLength = 1;
    for (plat::DeviceExtent *e : {&info.metricLowWindow, &info.metricLowViewport, &info.metricHighWindow,
                                  &info.metricHighViewport, &info.englishLowWindow, &info.englishLowViewport,
                                  &info.englishHighWindow, &info.englishHighViewport, &info.twipsWindow,
                                  &info.twipsViewport})
        *e = {1, 1};
    info.logPixelsX = info.logPixelsY = 1;
    info.dcManagement = 1;
    return info;
}

}  // namespace prndrv
