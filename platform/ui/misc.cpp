// Cursors, the system version and the system metrics.
#include "platform/ui/ui_internal.h"

namespace plat::ui {
namespace {
// Holds the one current cursor, the arrow at first, and answers queries for the version and
// metrics from constants and the screen size.
HCURSOR current = IDC_ARROW;
}
}  // namespace plat::ui

namespace plat {
using namespace ui;

// The id itself serves as the handle; an id outside these three gives 0.
HCURSOR LoadCursor(HINSTANCE, uint16_t cursorId) {
    switch (cursorId) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT: return cursorId;
    default: return 0;
    }
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = current;
    // Setting the same cursor again writes no transcript line and does not apply it twice.
    if (cursor != current) {
        current = cursor;
        Transcript(cursor == IDC_WAIT ? "cursor wait" : cursor == IDC_ARROW ? "cursor arrow" : "cursor other");
        ApplyCursor(cursor);
    }
    return old;
}

HCURSOR GetCursor() { return current; }

uint16_t GetVersion() { return 0x0A03; }

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return ScreenWidth();
    case SM_CYSCREEN: return ScreenHeight();
    case SM_CXVSCROLL: return kScrollBarWidth;
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CYMENU: return kMenuBarHeight;
    default: return 0;
    }
}

}  // namespace plat
