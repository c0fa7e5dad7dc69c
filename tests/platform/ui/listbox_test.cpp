// List boxes: sorted and multiple lists, prefix search, notices, top index, redraw, tab stops, and
// the height of whole items.
#include "ui_test_support.h"

using namespace plat;
using uitest::UiTest;

namespace {

LPARAM Text(const char *s) { return reinterpret_cast<LPARAM>(s); }

std::string ItemText(HWND list, int index) {
    char buffer[128] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

class ListBoxTest : public uitest::ControlDialogTest {
protected:
    ListBoxTest()
        : ControlDialogTest("LISTS", "Lists",
                            {{20, "LISTBOX", "", 5, 5, 80, 40, LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_BORDER},
                             {21, "LISTBOX", "", 90, 5, 80, 40, LBS_NOTIFY | LBS_MULTIPLESEL | WS_TABSTOP},
                             {22, "LISTBOX", "", 5, 50, 160, 40, LBS_USETABSTOPS | WS_TABSTOP}}) {}
};

TEST_F(ListBoxTest, ASortedListInsertsInOrderWithoutRegardToCase) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 20);
        for (const char *s : {"pear", "Apple", "banana", "apricot"}) SendMessage(list, LB_ADDSTRING, 0, Text(s));
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
        EXPECT_EQ(ItemText(list, 0), "Apple");
        EXPECT_EQ(ItemText(list, 1), "apricot");
        EXPECT_EQ(ItemText(list, 3), "pear");
        // An insert at a place is not sorted.
        EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, Text("zebra")), 0);
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 0, 0), 5);
        EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 4);
        EXPECT_EQ(SendMessage(list, LB_GETTEXT, 9, Text("")), LB_ERR);
    });
}

struct FindCase {
    const char *name;
    int16_t start;
    const char *prefix;
    int expected;
};

void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }

class ListFind : public ListBoxTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(ListFind, PrefixSearchIgnoresCaseStartsAfterAnItemAndWraps) {
    const FindCase &c = GetParam();
    Run([&](HWND d) {
        HWND list = GetDlgItem(d, 20);
        for (const char *s : {" alpha", " beta", "*alpine", " Gamma"}) SendMessage(list, LB_ADDSTRING, 0, Text(s));
        // Sorted (a blank sorts before an asterisk): " alpha", " beta", " Gamma", "*alpine"
        EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(c.start), Text(c.prefix)), c.expected);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFind,
    ::testing::Values(FindCase{"FromTheTop", -1, " AL", 0}, FindCase{"AfterAnItem", 1, " ", 2},
                      FindCase{"Wraps", 3, " a", 0}, FindCase{"Marked", -1, "*al", 3},
                      FindCase{"Missing", -1, " delta", LB_ERR}, FindCase{"EmptyFindsFirst", -1, "", 0}),
    [](const auto &p) { return std::string(p.param.name); });

TEST_F(ListBoxTest, SelectStringSelectsWithoutANoticeTheUsersClickWithOne) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 20);
        for (const char *s : {"one", "two", "three", "four", "five", "six", "seven"})
            SendMessage(list, LB_ADDSTRING, 0, Text(s));
        // Sorted: five four one seven six three two.
        EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, 0xFFFF, Text("TH")), 5);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 5);
        PumpPendingMessages();
        SendMessage(list, LB_SETTOPINDEX, 0, 0);
        PumpPendingMessages();
        RECT r;
        GetClientRect(list, &r);
        TEXTMETRIC tm;
        HDC dc = GetDC(list);
        GetTextMetrics(dc, &tm);
        ReleaseDC(list, dc);
        InjectClick(uitest::ScreenPoint(list, 5, tm.tmHeight + 2), false);  // the second item
        PumpPendingMessages();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
        InjectClick(uitest::ScreenPoint(list, 5, 2), true);
        PumpPendingMessages();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    });
    EXPECT_EQ(Count(20, LBN_SELCHANGE), 2);
    EXPECT_EQ(Count(20, LBN_DBLCLK), 1);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndALetterFindsTheNextItemWithIt) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 20);
        for (const char *s : {"apple", "avocado", "banana", "blueberry", "cherry"}) SendMessage(list, LB_ADDSTRING, 0, Text(s));
        SetFocus(list);
        InjectKey(VK_DOWN, 0);  // nothing selected: the first
        InjectKey(VK_DOWN, 0);
        PumpPendingMessages();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
        InjectChar('b');
        InjectChar('b');
        PumpPendingMessages();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
        InjectChar('A');  // wraps to the top
        PumpPendingMessages();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
        InjectKey(VK_END, 0);
        PumpPendingMessages();
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4);
        // The list scrolled so that the selection shows.
        EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    });
    EXPECT_EQ(Count(20, LBN_SELCHANGE), 6);
}

TEST_F(ListBoxTest, AMultipleSelectionListKeepsEachItemsOwnState) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 21);
        for (const char *s : {"a", "b", "c", "d"}) SendMessage(list, LB_ADDSTRING, 0, Text(s));
        EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), LB_ERR);
        SendMessage(list, LB_SETSEL, 1, 2);
        InjectClick(uitest::ScreenPoint(list, 5, 2), false);  // item 0 toggles on
        PumpPendingMessages();
        EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
        int16_t items[4] = {};
        EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
        EXPECT_EQ(items[0], 0);
        EXPECT_EQ(items[1], 2);
        SetFocus(list);
        InjectKey(VK_DOWN, 0);  // the focus moves, the selection stays
        InjectChar(' ');        // and Space toggles the focused item
        PumpPendingMessages();
        EXPECT_GT(SendMessage(list, LB_GETSEL, 1, 0), 0);
        SendMessage(list, LB_SETSEL, 0, -1);
        EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 0);
        SendMessage(list, LB_SELITEMRANGE, 1, MAKELPARAM(1, 3));
        EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
    });
    EXPECT_EQ(Count(21, LBN_SELCHANGE), 2);
}

TEST_F(ListBoxTest, WithRedrawOffTheListIsNotPaintedUntilItIsOn) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 20);
        PumpPendingMessages();
        SendMessage(list, WM_SETREDRAW, 0, 0);
        SendMessage(list, LB_ADDSTRING, 0, Text("hidden"));
        RECT dummy;
        EXPECT_FALSE(GetUpdateRect(list, &dummy, false));
        SendMessage(list, WM_SETREDRAW, 1, 0);
        EXPECT_TRUE(GetUpdateRect(list, &dummy, false));
    });
}

TEST_F(ListBoxTest, ItemDataAndTabStopsKeepTheirPlaces) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 22);
        SendMessage(list, LB_ADDSTRING, 0, Text("a\tb"));
        SendMessage(list, LB_SETITEMDATA, 0, 99);
        EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 99);
        int16_t stops[1] = {60};
        SendMessage(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
        PumpPendingMessages();
        // The "b" begins at the tab stop: 60 dialog units from the left, ink at or right of it.
        int bx = LOWORD(GetDialogBaseUnits());
        int stop = 2 + 60 * bx / 4;
        RECT r;
        GetClientRect(list, &r);
        TEXTMETRIC tm;
        HDC dc = GetDC(list);
        GetTextMetrics(dc, &tm);
        bool inkBefore = false, inkAfter = false;
        for (int y = 0; y < tm.tmHeight; ++y) {
            for (int x = 12; x < stop - 1; ++x) inkBefore |= GetPixel(dc, x, y) != RGB(255, 255, 255);
            for (int x = stop; x < stop + 10; ++x) inkAfter |= GetPixel(dc, x, y) != RGB(255, 255, 255);
        }
        ReleaseDC(list, dc);
        EXPECT_FALSE(inkBefore);
        EXPECT_TRUE(inkAfter);
    });
}

// Lists of several heights, each 80 dialog units wide at y = 5 + 45 * (id - 30): the height of
// whole items is kept unless the list asks not to.
struct HeightCase {
    uint16_t id;
    int16_t cy;  // dialog units
    uint32_t style;
    bool whole;  // cut down to whole items
};
constexpr HeightCase kHeights[] = {
    {30, 37, WS_BORDER | WS_VSCROLL, true},             // a part row of a bordered list goes
    {31, 37, LBS_NOINTEGRALHEIGHT | WS_BORDER, false},  // asked not to
    {32, 29, 0, true},                                  // no border
    {33, 32, 0, true},                                  // four whole items already
    {34, 5, WS_BORDER, false},                          // lower than one item: kept
    {35, 0, 0, false},                                  // a list of no size
};

std::vector<DialogItem> HeightItems() {
    std::vector<DialogItem> items;
    for (const HeightCase &c : kHeights)
        items.push_back({c.id, "LISTBOX", "", 5, int16_t(5 + 45 * (c.id - 30)), 80, c.cy, c.style});
    return items;
}

class ListBoxHeightTest : public uitest::ControlDialogTest {
protected:
    ListBoxHeightTest() : ControlDialogTest("LISTHEIGHTS", "List heights", HeightItems()) {}
};

int ItemPixels(HWND list) {
    HDC dc = GetDC(list);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(list, dc);
    return tm.tmHeight;
}

int ClientHeight(HWND list) {
    RECT r;
    GetClientRect(list, &r);
    return r.bottom;
}

TEST_F(ListBoxHeightTest, AListShowsOnlyWholeItemsUnlessItAsksNotTo) {
    Run([](HWND d) {
        const int by = HIWORD(GetDialogBaseUnits());
        for (const HeightCase &c : kHeights) {
            SCOPED_TRACE(c.id);
            HWND list = GetDlgItem(d, c.id);
            const int top = (5 + 45 * (c.id - 30)) * by / 8;
            const int asked = (5 + 45 * (c.id - 30) + c.cy) * by / 8 - top - ((c.style & WS_BORDER) ? 2 : 0);
            const int item = ItemPixels(list);
            const int height = ClientHeight(list);
            if (c.whole) {
                EXPECT_EQ(height % item, 0) << height << " for items of " << item;
                EXPECT_EQ(height, asked - asked % item);
            } else {
                EXPECT_EQ(height, std::max(asked, 0));
            }
            // The list stays where it was put.
            RECT r;
            GetWindowRect(list, &r);
            POINT corner{r.left, r.top};
            ScreenToClient(d, &corner);
            EXPECT_EQ(corner.y, top);
        }
    });
}

TEST_F(ListBoxHeightTest, AResizedListOrOneGivenAnotherFontIsCutToWholeItemsAgain) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 30);
        const int item = ItemPixels(list);
        RECT before;
        GetWindowRect(list, &before);
        POINT corner{before.left, before.top};
        ScreenToClient(d, &corner);
        // Three items and a half (and the border): three items.
        MoveWindow(list, corner.x, corner.y, 100, 2 + 3 * item + item / 2, true);
        EXPECT_EQ(ClientHeight(list), 3 * item);
        RECT after;
        GetWindowRect(list, &after);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.right - after.left, 100);
        // A font twice as high: the three items' room holds one of them and a half, so one.
        HFONT big = CreateFont(2 * item, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
        SendMessage(list, WM_SETFONT, big, 1);
        EXPECT_EQ(ClientHeight(list) % ItemPixels(list), 0);
        EXPECT_LE(ClientHeight(list), 3 * item);
        EXPECT_GT(ClientHeight(list), 3 * item - ItemPixels(list));
        SendMessage(list, WM_SETFONT, 0, 0);
        DeleteObject(big);
        // The list that asked for its own height keeps any height.
        HWND exact = GetDlgItem(d, 31);
        MoveWindow(exact, 5, 100, 100, 2 + 3 * item + item / 2, true);
        EXPECT_EQ(ClientHeight(exact), 3 * item + item / 2);
    });
}

// With whole items only, a click in the lowest row picks the item shown there.
TEST_F(ListBoxHeightTest, AClickInTheLowestRowPicksTheItemShownThere) {
    Run([](HWND d) {
        HWND list = GetDlgItem(d, 30);
        for (const char *s : {"one", "two", "three", "four", "five", "six", "seven"})
            SendMessage(list, LB_ADDSTRING, 0, Text(s));
        const int item = ItemPixels(list);
        const int rows = ClientHeight(list) / item;
        ASSERT_LT(rows, 7);
        SendMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(10, ClientHeight(list) - 1));
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), rows - 1);
        // The last item scrolled into view stands in the lowest row, whole.
        SendMessage(list, LB_SETCURSEL, 6, 0);
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 7 - rows);
    });
}

}  // namespace
