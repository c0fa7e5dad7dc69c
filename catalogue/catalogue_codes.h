// The catalogue's failure codes, each one failure point (a few like points share one). They are
// shown by the error box as "ERROR CODE = " and the code in hexadecimal.
#pragma once
#include <cstdint>

namespace catalogue {

enum FailureCode : uint16_t {
    // main window
    kCodeCacheAlloc = 0x3010,
    kCodeCacheLock = 0x3011,
    kCodeRecordRead = 0x3022,      // a catalogue record for Open, the title list or Form Info
    kCodeTitleDelete = 0x3023,
    kCodeTitleAdd = 0x3024,
    // doubling ampersands
    kCodeAmpersandAlloc = 0x3034,
    kCodeAmpersandLock = 0x3035,
    // engine bridge
    kCodeEngineLoad = 0x3070,
    kCodeEngineChannel = 0x3075,
    // table access
    kCodeOpenMode = 0x30D0,
    kCodeOpenForWriting = 0x30D1,
    kCodeHeaderRead = 0x30D2,      // also a header that does not describe the table
    kCodeBufferAlloc = 0x30D3,
    kCodeBufferLock = 0x30D4,
    kCodeAllocateMode = 0x30D5,
    kCodeSeekMode = 0x30D6,
    kCodeSeek = 0x30D7,
    // categories
    kCodeIconRead = 0x3110,
    // search display
    kCodeSearchOpenRead = 0x3120,
    // last-saved time
    kCodeFormFileMissing = 0x3140,
    // drawing the category pictures
    kCodeIconReadDrawing = 0x31C0,
    kCodeScrollBitmap = 0x31C1,
    kCodeCacheBitmap = 0x31C2,
    // form files
    kCodeNotFormFile = 0x3200,
};

}  // namespace catalogue
