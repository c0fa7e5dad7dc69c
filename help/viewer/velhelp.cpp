// VELHELP: the library's entry point. It works out which file to show, runs the help window
// modally, reopens it when the window asks for another numbered help file, and gives the result.
#include <algorithm>
#include <cstring>

#include "help/viewer/help_window.h"

using namespace plat;
using namespace help;

namespace help {

LibraryState &Library() {
    static LibraryState state;
    return state;
}

}  // namespace help

namespace {

enum RequestType : int16_t {
    kTypeNumber = 0,    // a help file number (also 5 and above)
    kTypePrevious = 1,  // the file of the previous call
    kTypeName = 2,      // a bare file name in the help directory
    kTypePath = 3,      // a full path
    kTypePick = 4,      // a full path, in pick mode
};

// The longest file name or path a caller may pass; no more of its text is read.
constexpr size_t kMaxPathText = 259;

// The text behind a pointer value, at most a path's length. Values below 64 KiB are not
// pointers (a far pointer with a zero selector): false. `whole` is false when the text runs on
// beyond the longest path: what was read of it is then not the path the caller meant.
bool PointerText(intptr_t value, std::string *text, bool *whole) {
    if (uintptr_t(value) < 0x10000) return false;
    const char *chars = reinterpret_cast<const char *>(value);
    size_t length = strnlen(chars, kMaxPathText + 1);
    *whole = length <= kMaxPathText;
    *text = std::string(chars, std::min(length, kMaxPathText));
    return true;
}

bool IsFileNumber(intptr_t value) { return value >= 0 && value < kHelpFileCount; }

}  // namespace

VEL_EXPORT int LIBMAIN(HINSTANCE instance) {
    Library().instance = instance;
    return 0;
}

int16_t VELHELP(uint16_t owner, int16_t type, int16_t topicId, intptr_t fileValue) {
    LibraryState &lib = Library();
    lib.helpDirectory = HelpDirectory();
    std::string path;
    intptr_t number = 0;
    bool valid = true;
    switch (type) {
    case kTypePrevious:
        number = int32_t(fileValue);  // a 32-bit value
        path = lib.lastPath;
        break;
    case kTypeName:
    case kTypePath:
    case kTypePick: {
        std::string text;
        bool whole = true;
        if (fileValue == 0) {
            path = lib.lastPath;
        } else if (PointerText(fileValue, &text, &whole)) {
            if (!whole) {
                // A path too long to be one: no file of the name cut from it is opened instead.
                ShowMissingHelpFile(owner, (text + "...").c_str());
                return 0;
            }
            path = type == kTypeName ? lib.helpDirectory + text : text;
        } else {
            valid = false;  // neither null nor a pointer
        }
        break;
    }
    default:
        number = int32_t(fileValue);
        if (IsFileNumber(number)) path = *HelpFilePath(int(number));
        break;
    }
    if (!valid || !IsFileNumber(number)) {
        ShowHelpTableMessage(owner, kMsgInvalidFileNumber);
        return 0;
    }
    if (number == 8) topicId = int16_t(topicId & 0xFF00);
    // Pick mode belongs to the call that asks for it: a later call of another type shows an
    // ordinary window, with Exit always there.
    lib.pickMode = type == kTypePick;
    if (path != lib.lastPath) lib.rememberedTopic = 0;

    int16_t code;
    int16_t picked = -1;
    for (;;) {
        HelpWindow window;
        window.startPath = path;
        window.requestedTopic = topicId;
        code = DialogBoxParam(lib.instance, "VELHELPBOX", owner, VELHELPDLGPROC,
                              reinterpret_cast<LPARAM>(&window));
        if (!window.dialog) {
            ShowHelpErrorCode(owner, kCodeNoWindowProc);
            return 0;
        }
        if (window.file.loaded()) lib.lastPath = window.file.path();
        picked = window.pickResult;
        if (code < 1 || code > kHelpFileCount) break;
        topicId = 0;
        path = *HelpFilePath(code - 1);
    }
    if (code != 0) return 0;
    return lib.pickMode ? picked : 1;
}
