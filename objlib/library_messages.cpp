/*
 * Failures and messages reach the user by two routes. A numeric failure code goes to the shared
 * error box, after this library's captions and help file are put into it. A LibraryMessage number
 * picks a row of the table, which goes straight to a message box with its own buttons and caption.
 */
#include "objlib/library_messages.h"

#include "catalogue/errorbox/errorbox.h"

namespace objlib {
namespace {

struct MessageSlot {
    char text[100];
    uint16_t buttons;
    bool errorCaption;
};

// The row's place is its LibraryMessage number, so the order here must follow the enum. A row left
// out would be zero-filled and show an empty text.
constexpr MessageSlot kMessageTable[kLibraryMessageCount] = {
    {"Error, the LBX file version is invalid and cannot be run with the Object Library.",
     plat::kMbOk, true},
    {"Error, the LBX file already exists.  Select YES if you wish to overwrite the file.",
     plat::kMbYesNo, true},
    {"Error, the object you selected has already been replaced.  Run Pack to remove old objects.",
     plat::kMbOk, true},
    {"Error, there is already an object with that name!  You must enter a different object name.",
     plat::kMbOk, true},
    {"Error, You did not enter new name for object!", plat::kMbOk, true},
    {"The LBX file does not exist.  Select YES to create it.", plat::kMbYesNo, false},
};

constexpr const char *kErrorCaption = "Object Library Error";
constexpr const char *kMessageCaption = "Object Library Message";

}  // namespace

const char *LibraryMessageText(uint16_t number) {
    // The number is unsigned, so one comparison covers the range: 5 gives the last text, 6 gives
    // null.
    return number < kLibraryMessageCount ? kMessageTable[number].text : nullptr;
}

void UseLibraryErrorBox() {
    errorbox::ErrorBoxSettings settings;
    settings.errorCaption = kErrorCaption;
    settings.messageCaption = kMessageCaption;
    settings.helpFile = kLibraryHelpFile;
    settings.helpTopic = kHelpContents;
    errorbox::SetErrorBoxSettings(settings);
}

void ShowLibraryError(LibraryDialog &dialog, uint16_t code) {
    // Set on every call: the box is shared, and this library's texts must be the ones in place.
    UseLibraryErrorBox();
    errorbox::ShowCatalogueError(dialog.window(), code, errorbox::kFailureCode, 1, 0);
}

void ShowLibraryHelp(plat::HWND window, uint16_t topic) {
    errorbox::ShowHelp(window, 0, topic, kLibraryHelpFile);
}

bool ShowLibraryMessage(plat::HWND window, LibraryMessage number) {
    // A number outside the table falls back to row 0 instead of reading past the end.
    const MessageSlot &slot = kMessageTable[number < kLibraryMessageCount ? number : 0];
    plat::MessageBeep(0);
    // The questions ask before something is overwritten or created; the rest report a refusal.
    uint16_t icon = slot.buttons == plat::kMbYesNo ? plat::kMbIconQuestion : plat::kMbIconStop;
    int16_t answer = plat::MessageBox(window, slot.text,
                                      slot.errorCaption ? kErrorCaption : kMessageCaption,
                                      slot.buttons | icon);
    // A box with just OK gives false however it is closed, so the result has meaning for the
    // questions alone.
    return slot.buttons == plat::kMbYesNo && answer == plat::kIdYes;
}

}  // namespace objlib
