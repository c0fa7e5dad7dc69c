// KELPSERV: the host asks the user for a form's information; the answer is written into the
// host's buffer as an information block.
//
// The block: the 'P' item at offset 0 (tag, length 12, then version 256, the number of text
// items, the smallest and the largest text tag; bytes 12 to 15 are left as the caller had them),
// then from offset 16 one item per entry field that is not empty, in the order of the fields
// 590 to 596: tag, length (text + 1), the text and its NUL.
#include <cstring>

#include "catalogue/catalogue_procs.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/dialog_ids.h"
#include "catalogue/dialog_templates.h"
#include "catalogue/errorbox/errorbox.h"
#include "catalogue/form_info.h"
#include "catalogue/window_helpers.h"
#include "platform/endian.h"

using namespace plat;

namespace catalogue {

namespace {

struct EntryField {
    uint16_t id;
    char letter;
    uint16_t limit;
};
constexpr EntryField kEntryFields[] = {
    {kFieldTitle, 'Q', 50},    {kFieldCategory, 'S', 30},   {kFieldFormNumber, 'R', 30},
    {kFieldRevision, 'T', 8},  {kFieldDesigner, 'V', 30},   {kFieldDepartment, 'U', 30},
    {kFieldDescription, 'W', 120},
};
constexpr size_t kFirstTextItem = 16;
constexpr int kMaxItemText = 253;

uint8_t *gBlock = nullptr;

void Refuse(HWND dialog, const char *text) { MessageBox(dialog, text, "Error Message", kMbOk | kMbIconStop); }

bool Digits(const char *text, size_t from, size_t n, int *value) {
    *value = 0;
    for (size_t i = from; i < from + n; ++i) *value = *value * 10 + (text[i] - '0');
    return true;
}

// An empty date is accepted; otherwise YYYYMMDD with a year of 17xx to 20xx.
bool RevisionDateAccepted(HWND dialog) {
    char date[9] = {};
    int length = GetDlgItemText(dialog, kFieldRevision, date, sizeof date);
    if (length == 0) return true;
    bool digits = length == 8;
    for (int i = 0; digits && i < 8; ++i) digits = date[i] >= '0' && date[i] <= '9';
    if (!digits) {
        Refuse(dialog, "Revision Date must be 8 digits, in YYYYMMDD format.");
        return false;
    }
    int century, month, day;
    Digits(date, 0, 2, &century);
    Digits(date, 4, 2, &month);
    Digits(date, 6, 2, &day);
    if (century < 17 || century > 20) {
        Refuse(dialog, "The Revision Date year value is invalid.");
        return false;
    }
    if (month < 1 || month > 12) {
        Refuse(dialog, "The Revision Date month value is invalid.");
        return false;
    }
    if (day < 1 || day > 31) {
        Refuse(dialog, "The Revision Date day value is invalid.");
        return false;
    }
    return true;
}

void WriteBlock(HWND dialog, uint8_t *block) {
    block[0] = 0x1A;
    block[1] = 'P';
    StoreU16(block + 2, sizeof(FormInfoHeaderData));
    size_t offset = kFirstTextItem;
    uint16_t count = 0, smallest = 0, largest = 0;
    for (const EntryField &field : kEntryFields) {
        char *text = reinterpret_cast<char *>(block + offset + 4);
        int length = GetDlgItemText(dialog, field.id, text, kMaxItemText + 1);
        if (length <= 0) continue;
        uint16_t tag = uint16_t(0x1A | (uint8_t(field.letter) << 8));
        StoreU16(block + offset, tag);
        StoreU16(block + offset + 2, uint16_t(length + 1));
        text[length] = '\0';
        offset += size_t(length) + 1 + 4;
        if (count == 0 || tag < smallest) smallest = tag;
        if (count == 0 || tag > largest) largest = tag;
        ++count;
    }
    StoreU16(block + 4, kFormInfoVersion);
    StoreU16(block + 6, count);
    StoreU16(block + 8, smallest);
    StoreU16(block + 10, largest);
}

void PaintLogo(HWND dialog) {
    PAINTSTRUCT ps;
    BeginPaint(dialog, &ps);
    DrawLogoIfTouched(dialog, ps.paint, kLogoBox);
    EndPaint(dialog, &ps);
}

}  // namespace

}  // namespace catalogue

using namespace catalogue;

int16_t catalogue::FormInfoEntryProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        gBlock = reinterpret_cast<uint8_t *>(lParam);
        CentreOver(dialog, State().hostWindow);
        SetWindowText(dialog, "File information dialog box");
        SetDlgItemText(dialog, IDOK, "OK");
        for (const EntryField &field : kEntryFields) SendDlgItemMessage(dialog, field.id, EM_LIMITTEXT, field.limit, 0);
        return 1;
    case WM_PAINT: PaintLogo(dialog); return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            if (!RevisionDateAccepted(dialog)) return 1;
            WriteBlock(dialog, gBlock);
            EndDialog(dialog, 1);
            return 1;
        case IDCANCEL: EndDialog(dialog, 2); return 1;
        case kHelpButton: errorbox::ShowHelp(dialog, 0, 10, 3); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

int16_t catalogue::RunFormInfoEntry(void *buffer) {
    // Without a buffer there is nowhere to put the answer: the dialog does not run.
    if (buffer == nullptr) return -1;
    return DialogBoxParam(State().instance, kSearchSelectTemplate.name, State().hostWindow,
                          FormInfoEntryProc, reinterpret_cast<LPARAM>(buffer));
}
