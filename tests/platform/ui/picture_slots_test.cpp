// A dialog that draws pictures into white boxes and marks a slot in its own painting, with a
// subclassed scroll bar that wants every key: what the catalogue's main window does.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

constexpr uint16_t kSlot = 100, kBox = 150, kBar = 300, kGroup = 305;
// The procedure SubclassWindow hands back when SlotsProc installs BarHook. It is null until
// WM_INITDIALOG has run, and BarHook passes on to it whatever it does not answer itself.
WNDPROC gBarProc = nullptr;
std::vector<uint16_t> gCommandsSeen;
std::vector<uint8_t> gCache;

// Stands in front of the scroll bar's own procedure. It claims all keys, turns Enter into an OK
// command for the parent and leaves the rest to gBarProc.
LRESULT BarHook(HWND bar, uint16_t message, WPARAM wParam, LPARAM lParam) {
    // Without this answer the dialog's keyboard handling would take Tab to move the focus and
    // Enter to press the default button, and neither would reach the bar.
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        // Sent, not posted, so SlotsProc has recorded the command and called EndDialog before this
        // returns.
        SendMessage(GetParent(bar), WM_COMMAND, IDOK, 0);
        return 0;
    }
    return CallWindowProc(gBarProc, bar, message, wParam, lParam);
}

// Only the top left corner is converted; the whole rectangle then moves by the same distance, so
// its size is kept. A control at 120,80 to 210,96 on the screen whose corner maps to 12,16 moves
// by -108,-64 and becomes 12,16 to 102,32.
RECT ClientRectOf(HWND dialog, uint16_t id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT corner{r.left, r.top};
    ScreenToClient(dialog, &corner);
    OffsetRect(&r, corner.x - r.left, corner.y - r.top);
    return r;
}

int16_t SlotsProc(HWND dialog, uint16_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        gBarProc = SubclassWindow(GetDlgItem(dialog, kBar), BarHook);
        SetFocus(GetDlgItem(dialog, kBar));
        // Zero tells the dialog that the focus has been set here; any other answer would let it
        // choose the control itself.
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        // The picture: drawn through the box's own context, then its pixels kept in a cache.
        HWND box = GetDlgItem(dialog, kBox);
        HDC boxDc = GetDC(box);
        RECT all;
        GetClientRect(box, &all);
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        FillRect(boxDc, &all, red);
        DeleteObject(red);
        HBITMAP shape = CreateCompatibleBitmap(boxDc, all.right, all.bottom);
        HDC memory = CreateCompatibleDC(boxDc);
        // The bitmap selected before is kept because a bitmap cannot be deleted while a context
        // holds it: it goes back in before the context and the shape are deleted.
        HGDIOBJ old = SelectObject(memory, shape);
        BitBlt(memory, 0, 0, all.right, all.bottom, boxDc, 0, 0, SRCCOPY);
        BITMAP info;
        GetObject(shape, sizeof info, &info);
        // Bytes per row times rows times planes. A bitmap of 20 by 10 pixels with 4 bytes each and
        // one plane has rows of 80 bytes and needs 800.
        gCache.resize(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight * info.bmPlanes);
        GetBitmapBits(shape, static_cast<int32_t>(gCache.size()), gCache.data());
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(shape);
        ReleaseDC(box, boxDc);
        // The mark: a frame 4 pixels wide around the slot, by inverting twice.
        RECT slot = ClientRectOf(dialog, kSlot);
        RECT outer = slot;
        InflateRect(&outer, 4, 4);
        // Pixels inside the slot are flipped here and flipped back by the next call, so only the
        // band between the two rectangles stays inverted: a face of 192 becomes 63 there, while
        // white goes to 0 and back to 255.
        InvertRect(dc, &outer);
        InvertRect(dc, &slot);
        EndPaint(dialog, &ps);
        return 1;
    }
    case WM_COMMAND:
        // Recorded before the choice below, so a command that does not end the dialog shows up in
        // the test as well.
        gCommandsSeen.push_back(wParam);
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, static_cast<int16_t>(wParam));
        return 1;
    default: return 0;
    }
}

class PictureSlotsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gCommandsSeen.clear();
        static bool made = false;
        if (!made)
            uitest::MakeTemplate("SLOTDLG", "Slots",
                                 {{kSlot, "STATIC", "", 12, 16, 90, 16, SS_WHITERECT},
                                  {kBox, "STATIC", "", 12, 16, 16, 16, SS_WHITERECT},
                                  {kBar, "SCROLLBAR", "", 111, 6, 10, 100, SBS_VERT | WS_TABSTOP},
                                  {kGroup, "BUTTON", "Form Type:", 7, 2, 114, 120, BS_GROUPBOX},
                                  {IDOK, "BUTTON", "&Open", 130, 10, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
                                  {IDCANCEL, "BUTTON", "&Cancel", 130, 30, 40, 14, BS_PUSHBUTTON | WS_TABSTOP}},
                                 180, 130);
        made = true;
    }
};

TEST_F(PictureSlotsTest, WhatTheDialogPaintsOverItsControlsStaysAndTheBarTakesEveryKey) {
    COLORREF inBox = 0, onMark = 0, inSlot = 0, groupFrame = 0;
    bool focusOnBar = false;
    Play({[&] {
              HWND d = GetActiveWindow();
              // Lets the waiting paint messages run first; the pixels read below are the work of
              // WM_PAINT.
              PumpPendingMessages();
              POINT box = uitest::CentreOf(GetDlgItem(d, kBox));
              inBox = ScreenPixel(box.x, box.y);
              RECT slot;
              GetWindowRect(GetDlgItem(d, kSlot), &slot);
              onMark = ScreenPixel(slot.left - 2, slot.top + 3);  // inside the 4-pixel frame
              // Taken near the right edge because the box shares the slot's top left corner and
              // covers 16 of its 90 units; further left the sample would hit the red.
              inSlot = ScreenPixel(slot.right - 5, slot.top + 3);
              RECT group;
              GetWindowRect(GetDlgItem(d, kGroup), &group);
              groupFrame = ScreenPixel(group.left, (group.top + group.bottom) / 2);
              focusOnBar = GetDlgCtrlID(GetFocus()) == kBar;
              InjectKey(VK_TAB, 0);  // wanted by the bar: the focus stays
          },
          [&] {
              // Checked in a second step, since the injected Tab has to pass through the dialog's
              // message loop before it could move the focus.
              focusOnBar = focusOnBar && GetDlgCtrlID(GetFocus()) == kBar;
              InjectKey(VK_RETURN, 0);  // the hook's own Enter: command 1
          }});
    EXPECT_EQ(DialogBox(0, "SLOTDLG", 0, SlotsProc), IDOK);
    EXPECT_EQ(inBox, RGB(200, 0, 0));
    EXPECT_EQ(onMark, RGB(255 - 192, 255 - 192, 255 - 192));  // the dialog's face, inverted
    EXPECT_EQ(inSlot, RGB(255, 255, 255));                   // inverted twice: as it was
    EXPECT_EQ(groupFrame, RGB(0, 0, 0));
    EXPECT_TRUE(focusOnBar);
    EXPECT_EQ(gCommandsSeen, (std::vector<uint16_t>{IDOK}));
    ASSERT_FALSE(gCache.empty());
    EXPECT_EQ(gCache[2], 200);  // red of the first cached pixel (blue, green, red, unused)
    EXPECT_EQ(gCache[0], 0);
}

}  // namespace
