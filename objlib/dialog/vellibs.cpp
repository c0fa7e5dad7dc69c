// The exports of VELLIBS.SYS: the entry point, the version, the three box procedures, and the
// templates, menu and ordinals the platform reads.
#include "objlib/dialog/vellibs.h"

#include "objlib/dialog/dialog_codes.h"
#include "objlib/dialog/library_box.h"
#include "objlib/dialog/library_templates.h"
#include "objlib/dialog/sub_boxes.h"
#include "objlib/lbx_format.h"
#include "objlib/library_messages.h"
#include "objlib/library_paths.h"

using namespace plat;

extern "C" {
VEL_EXPORT const DialogTemplate *const VEL_DIALOGS[] = {&objlib::kMainBox, &objlib::kRenameBox,
                                                        &objlib::kAboutBox, nullptr};
VEL_EXPORT const MenuTemplate *const VEL_MENUS[] = {&objlib::kLibraryMenu, nullptr};
VEL_EXPORT const ModuleOrdinal VEL_ORDINALS[] = {{1, "VELLIBSYS"},       {2, "VELLIBDLGPROC"},
                                                 {3, "VELLIBRENAMEDLG"}, {4, "VELLIBABOUTDLG"},
                                                 {99, "VELGETVERSION"},  {0, nullptr}};
}

namespace objlib {
namespace {

HINSTANCE gInstance = 0;
// The box of the one run of the dialog: calls into the library do not overlap.
LibraryBox *gBox = nullptr;

}  // namespace

HINSTANCE LibraryInstance() { return gInstance; }
void SetLibraryInstance(HINSTANCE instance) { gInstance = instance; }

}  // namespace objlib

VEL_EXPORT int LIBMAIN(HINSTANCE instance) {
    objlib::SetLibraryInstance(instance);
    return 0;
}

int32_t VELLIBSYS(uint16_t owner, int16_t, int16_t, intptr_t) {
    using namespace objlib;
    // Built afresh on every call: WIN.INI may have changed since the last.
    const LibraryPaths paths = BuildLibraryPaths();
    bool create = false;
    if (!DosFileExists(paths.libraryPath)) {
        if (!ShowLibraryMessage(owner, kMsgCreateLibrary)) return 0;
        create = true;
    }
    LibraryBox box(owner, paths, create);
    gBox = &box;
    int16_t result = DialogBoxParam(LibraryInstance(), kMainBoxName, owner, VELLIBDLGPROC,
                                    reinterpret_cast<LPARAM>(&box));
    gBox = nullptr;
    if (!box.started()) {
        ShowLibraryError(box, kCodeBoxNotPrepared);
        return 0;
    }
    if (result != kEndOpened || !box.file().valid()) return 0;
    const uint16_t mode = box.mode();
    return int32_t((uint32_t(mode) << 16) | box.file().release());
}

int32_t VELGETVERSION(void) { return objlib::kLibraryVersion; }

int16_t VELLIBDLGPROC(HWND box, uint16_t message, WPARAM wParam, LPARAM lParam) {
    using namespace objlib;
    if (message == WM_INITDIALOG) gBox = reinterpret_cast<LibraryBox *>(lParam);
    return gBox ? gBox->Handle(box, message, wParam, lParam) : 0;
}
