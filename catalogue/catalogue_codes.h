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
    // print list: the dialog and the categories chosen
    kCodePrintCategoryFill = 0x3040,
    kCodePrintCategoryRead = 0x3041,
    kCodePrintRecordMatch = 0x3042,
    // print list: starting a job
    kCodePrintNoDevice = 0x3050,      // no usable [windows] device value
    kCodePrintDriverLoad = 0x3051,
    kCodePrintNoDeviceMode = 0x3052,
    kCodePrintContext = 0x3053,
    kCodePrintMetrics = 0x3054,       // also a printer too coarse for the list's lines and columns
    kCodePrintBox = 0x3055,
    kCodePrintStartDoc = 0x3056,
    // print list: lines, the end of a job, headings and page numbers
    kCodePrintPageEnd = 0x3058,
    kCodePrintDocEnd = 0x3059,
    kCodePrintLine = 0x305A,
    kCodePrintLastPageEnd = 0x305C,
    kCodePrintLastDocEnd = 0x305D,
    kCodePrintHeading = 0x3060,       // 0x3061 to 0x3064: the four column headings
    kCodePrintPageNumber = 0x306A,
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
    // delete, undelete, lock and unlock: reading the selected record, filling the category list
    kCodeMarkStartRead = 0x3130,
    kCodeMarkStartList = 0x3131,
    kCodeDeleteRead = 0x3100,
    kCodeDeleteList = 0x3101,
    kCodeLockRead = 0x3150,
    kCodeLockList = 0x3151,
    kCodeUnlockRead = 0x3160,
    kCodeUnlockList = 0x3161,
    kCodeUndeleteRead = 0x3170,
    kCodeUndeleteList = 0x3171,
    // add and remove category
    kCodeAddCategoryRead = 0x3180,
    kCodeAddCategoryOpen = 0x3181,
    kCodeAddCategorySelection = 0x3182,
    kCodeRemoveCategoryFill = 0x3190,
    kCodeRemoveCategorySelection = 0x3191,
    // add and remove form
    kCodeAddFormRead = 0x31A0,
    kCodeAddFormFill = 0x31A1,
    kCodeAddFormSelection = 0x31A2,
    kCodeRemoveFormRead = 0x31B0,
    kCodeRemoveFormFill = 0x31B1,
    kCodeRemoveFormSelection = 0x31B2,
    // search display
    kCodeSearchOpenRead = 0x3120,
    // last-saved time
    kCodeFormFileMissing = 0x3140,
    // drawing the category pictures
    kCodeIconReadDrawing = 0x31C0,
    kCodeScrollBitmap = 0x31C1,
    kCodeCacheBitmap = 0x31C2,
    // change category icon
    kCodeIconPictureRead = 0x31D0,
    kCodeIconStartDirectory = 0x31E0,
    kCodeIconDialogDirectory = 0x31E1,
    // print list: one record
    kCodePrintRecordRead = 0x31F0,
    kCodePrintBlockPageEnd = 0x31F1,
    kCodePrintBlockDocEnd = 0x31F2,
    // form files
    kCodeNotFormFile = 0x3200,
    // the catalogue update
    kCodeUpdateStartRead = 0x3210,
    kCodeUpdateStartAdd = 0x3212,
    kCodeUpdateNoForms = 0x3216,
    kCodeUpdateLocatedRead = 0x3217,
    kCodeUpdateUndeleteRead = 0x3218,
    kCodeUpdateUndeleteAdd = 0x3219,
    kCodeUpdateUndeleteDelete = 0x321A,
};

}  // namespace catalogue
