// Entering the catalogue: the in-use rule, the kinds of request and their results.
#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/table_access.h"

using namespace plat;

namespace catalogue {

LibraryState &State() {
    static LibraryState state;
    return state;
}

int32_t EnterCatalogue(uint16_t window, int16_t kind, intptr_t argument) {
    LibraryState &s = State();
    if (s.inUse) {
        MessageBox(window, "KELP is currently being used.\nAccess Denied.", "KELP Stop Message", kMbOk | kMbIconStop);
        return 0;
    }
    s.hostWindow = window;
    // The library's data never moves here, so locking it cannot fail.
    int32_t result = 0;
    int16_t dialogResult = 0;
    s.inUse = true;
    if (kind == 0 || kind == 1) {
        s.chosenFormName[0] = '\0';
        dialogResult = DialogBox(s.instance, kMainWindowTemplate.name, window, MainWindowProc);
    } else if (kind == 2) {
        dialogResult = RunFormInfoEntry(reinterpret_cast<void *>(argument));
    }
    if (dialogResult > 0) {
        if (kind == 1)
            result = s.chosenFormName[0] ? GlobalAddAtom(s.chosenFormName) : 0;
        else if (kind == 2)
            result = dialogResult;
    }
    // The flag refuses a second entry while this one runs (a sub-dialog calling back in, say);
    // once it has returned the library may be entered again.
    s.inUse = false;
    CloseTable();
    return result;
}

}  // namespace catalogue
