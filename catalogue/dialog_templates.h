// The catalogue's dialog templates and its menu, held as data and exported through VEL_DIALOGS
// and VEL_MENUS.
#pragma once
#include "platform/platform.h"

namespace catalogue {

extern const plat::DialogTemplate kMainWindowTemplate;     // ZEBFORMTYPE
extern const plat::DialogTemplate kFormInfoTemplate;       // ZEBFORMINFO
extern const plat::DialogTemplate kSearchSelectTemplate;   // ZEBSEARCH
extern const plat::DialogTemplate kSearchDisplayTemplate;  // ZEBSEARCHINFO
extern const plat::DialogTemplate kSortTemplate;           // ZEBSORT
extern const plat::DialogTemplate kAboutTemplate;          // ZEBABOUT
extern const plat::DialogTemplate kDeleteTemplate;         // ZEBDELETE
extern const plat::DialogTemplate kUndeleteTemplate;       // ZEBUNDELETE
extern const plat::DialogTemplate kLockTemplate;           // ZEBLOCK
extern const plat::DialogTemplate kUnlockTemplate;         // ZEBUNLOCK
extern const plat::DialogTemplate kUpdateTemplate;         // ZEBUPDATEKELP
extern const plat::DialogTemplate kAddCategoryTemplate;    // ZEBADDCATEGORY
extern const plat::DialogTemplate kRemoveCategoryTemplate; // ZEBREMOVECATEGORY
extern const plat::DialogTemplate kAddFormTemplate;        // ZEBADDFORM
extern const plat::DialogTemplate kRemoveFormTemplate;     // ZEBREMOVEFORM
extern const plat::DialogTemplate kChangeIconTemplate;     // ZEBCHANGECATICON
extern const plat::DialogTemplate kPrintTemplate;         // ZEBPRINT
extern const plat::DialogTemplate kPrintingTemplate;      // VELZEBPRINTDLGBOX
extern const plat::MenuTemplate kMainMenu;                 // VELZEB

}  // namespace catalogue
