/*
 * Builds and shows the viewer's message boxes and remembers the last Yes/No answer.
 * ShowHelpTableMessage looks up the kind and caption of a table entry and passes them to
 * ShowHelpMessage, which picks the text and buttons by kind. The remembered answer is shared by
 * all calls and is returned even by boxes that ask nothing, so a result means an answer to this
 * call only when the box was a question.
 */
#include "help/help_messages.h"

#include <cstdio>
#include <string>

namespace help {
namespace {

// One slot of the message table; the kind and caption are those the viewer shows it with.
struct MessageSlot {
    char text[150];
    MessageKind kind;
    int caption;
};

// The slots are indexed by HelpMessage, so their order must match the enum's values.
constexpr MessageSlot kMessageTable[kHelpMessageCount] = {
    {"The Help system received an invalid file number.", MessageKind::Table, kCaptionError},
    {"Do you want to remain in the current file?", MessageKind::Question, kCaptionMessage},
    {"Cross Reference item not in file.", MessageKind::Table, kCaptionMessage},
    {"Could not find match on topic.  Do you still want view topic?  Select Yes to continue.",
     MessageKind::Question, kCaptionMessage},
    {"The help system cannot run with the current input file.  The help system cannot run with "
     "an input file which has a version id lower than 1.1.",
     MessageKind::Table, kCaptionError},
    {"Error, the file contains more than the maximum number of topics allowed.", MessageKind::Table,
     kCaptionError},
    {"Could not locate Cross Reference Section in File", MessageKind::Table, kCaptionError},
    {"Error, the file contains more than the maximum number of cross reference topics allowed.",
     MessageKind::Table, kCaptionError},
    {"Could not locate INFO section in File.", MessageKind::Table, kCaptionError},
    {"Invalid topic Id was passed to help library.", MessageKind::Table, kCaptionError},
};

constexpr const char *kErrorCaption = "Help Error";
constexpr const char *kMessageCaption = "Help Message";
constexpr uint16_t kHandIcon = plat::kMbIconStop;

// The answer of the last Yes/No question, kept for the life of the library.
int16_t lastAnswer = 0;

}  // namespace

const char *HelpMessageText(uint16_t number) {
    return number < kHelpMessageCount ? kMessageTable[number].text : nullptr;
}

int16_t ShowHelpMessage(plat::HWND window, uint16_t number, int kind, int captionSelector,
                        const char *fileName) {
    plat::MessageBeep(0);
    const char *caption = captionSelector == kCaptionError ? kErrorCaption : kMessageCaption;
    std::string text;
    switch (kind) {
    case int(MessageKind::ErrorCode): {
        // A 16-bit number has at most four hexadecimal digits, so 8 bytes are enough; 0x30a1 is
        // shown as "ERROR CODE = 30a1".
        char digits[8];
        std::snprintf(digits, sizeof digits, "%x", unsigned(number));
        text = std::string("ERROR CODE = ") + digits;
        plat::MessageBox(window, text.c_str(), caption, plat::kMbOk | kHandIcon);
        return lastAnswer;
    }
    case int(MessageKind::Table):
    case int(MessageKind::Question):
        if (const char *entry = HelpMessageText(number)) {
            if (kind == int(MessageKind::Table)) {
                plat::MessageBox(window, entry, caption, plat::kMbOk | kHandIcon);
            } else {
                // Only this line changes lastAnswer. After a Yes, the boxes with just an OK button
                // go on returning kIdYes until the next question.
                lastAnswer = plat::MessageBox(window, entry, caption, plat::kMbYesNo | kHandIcon);
            }
            return lastAnswer;
        }
        break;  // beyond the table: shown as an unknown error
    case int(MessageKind::MissingFile):
        // A null name leaves the prefix standing alone.
        text = std::string("Cannot find file: ") + (fileName ? fileName : "");
        plat::MessageBox(window, text.c_str(), caption, plat::kMbOk | kHandIcon);
        return lastAnswer;
    default:
        break;
    }
    // This box has the error caption whatever the selector says, and no hand icon.
    plat::MessageBox(window, "Unknown Error", kErrorCaption, plat::kMbOk);
    return lastAnswer;
}

bool ShowHelpTableMessage(plat::HWND window, HelpMessage number) {
    // A number beyond the table borrows the kind and caption of slot 0 just to keep the index in
    // range. The number itself is passed on unchanged, so the box says "Unknown Error" and the
    // result is false.
    const MessageSlot &slot = kMessageTable[number < kHelpMessageCount ? number : 0];
    int16_t answer = ShowHelpMessage(window, number, int(slot.kind), slot.caption);
    // The kind has to be tested as well, because a plain table box may return the Yes of an
    // earlier question.
    return slot.kind == MessageKind::Question && answer == plat::kIdYes;
}

}  // namespace help
