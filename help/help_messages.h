// The help viewer's own message box: error codes, the fixed message table, missing files.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace help {

// How ShowHelpMessage presents `number`.
enum class MessageKind : int {
    ErrorCode = 1,  // "ERROR CODE = " + number in lower-case hexadecimal, OK
    Table = 2,      // message table entry `number`, OK
    Question = 3,   // message table entry `number`, Yes and No
    MissingFile = 4 // "Cannot find file: " + the file name, OK
};

// The caption selector: 1 gives "Help Error", anything else "Help Message".
inline constexpr int kCaptionError = 1;
inline constexpr int kCaptionMessage = 2;

// Entries of the message table.
enum HelpMessage : uint16_t {
    kMsgInvalidFileNumber = 0,
    kMsgRemainInFile = 1,
    kMsgCrossRefNotInFile = 2,
    kMsgNoTopicMatch = 3,
    kMsgVersionTooLow = 4,
    kMsgTooManyTopics = 5,
    kMsgNoCrossRefSection = 6,
    kMsgTooManyCrossRefs = 7,
    kMsgNoInfoSection = 8,
    kMsgInvalidTopicId = 9,
    kHelpMessageCount = 10,
};

// The message table's text of entry `number`, or nullptr beyond the table.
const char *HelpMessageText(uint16_t number);

// Beeps, then shows the box (hand icon) owned by `window`. `fileName` is the name a
// MissingFile box names. Any kind outside the four shows "Unknown Error" ("Help Error", OK); so
// does a table entry beyond the table. Gives the last Yes/No answer given (kIdYes or kIdNo; 0
// before the first question).
int16_t ShowHelpMessage(plat::HWND window, uint16_t number, int kind, int captionSelector,
                        const char *fileName = nullptr);

// Shorthands for the three uses.
inline void ShowHelpErrorCode(plat::HWND window, uint16_t code) {
    ShowHelpMessage(window, code, int(MessageKind::ErrorCode), kCaptionError);
}
inline void ShowMissingHelpFile(plat::HWND window, const char *fileName) {
    ShowHelpMessage(window, 0, int(MessageKind::MissingFile), kCaptionError, fileName);
}
// Shows a table entry with the caption the table gives it; a Question gives true for Yes.
bool ShowHelpTableMessage(plat::HWND window, HelpMessage number);

}  // namespace help
