// Control and command ids of the catalogue's windows.
#pragma once
#include <cstdint>

namespace catalogue {

// The main window ZEBFORMTYPE.
inline constexpr uint16_t kSlotArea = 100;      // 100 to 104
inline constexpr uint16_t kSlotPicture = 150;   // 150 to 154
inline constexpr uint16_t kSlotName = 200;      // 200 to 204
inline constexpr uint16_t kCategoryBar = 300;
inline constexpr uint16_t kTitleLabel = 301;
inline constexpr uint16_t kTitleList = 302;
inline constexpr uint16_t kHelpButton = 303;
inline constexpr uint16_t kFormInfoButton = 304;
inline constexpr uint16_t kCategoryGroup = 305;
inline constexpr uint16_t kUnusedList1 = 306, kUnusedList2 = 307;
inline constexpr uint16_t kLogoBox = 999;
inline constexpr int kSlotCount = 5;

// Menu VELZEB.
enum MenuCommand : uint16_t {
    kCmdSearch = 430,
    kCmdLock = 431,
    kCmdUnlock = 432,
    kCmdDelete = 433,
    kCmdUndelete = 434,
    kCmdPrintList = 435,
    kCmdExit = 436,
    kCmdAbout = 437,
    kCmdUpdate = 440,
    kCmdSort = 441,
    kCmdAddCategory = 442,
    kCmdChangeIcon = 443,
    kCmdRemoveCategory = 444,
    kCmdAddForm = 445,
    kCmdRemoveForm = 446,
    kCmdOpenFromSearch = 470,  // sent by the search display after it set the chosen form
};

// The form information dialog ZEBFORMINFO: labels 301, 402 to 409, values 410 to 418.
inline constexpr uint16_t kInfoValueFirst = 410;
inline constexpr uint16_t kInfoTitle = 410, kInfoCategory = 411, kInfoFormNumber = 412, kInfoRevision = 413,
                          kInfoFileName = 414, kInfoLastSaved = 415, kInfoDesigner = 416, kInfoDepartment = 417,
                          kInfoDescription = 418;

// The search select template ZEBSEARCH, also the form information entry of KELPSERV.
inline constexpr uint16_t kFieldTitle = 590, kFieldCategory = 591, kFieldFormNumber = 592, kFieldRevision = 593,
                          kFieldDesigner = 594, kFieldDepartment = 595, kFieldDescription = 596;

}  // namespace catalogue
