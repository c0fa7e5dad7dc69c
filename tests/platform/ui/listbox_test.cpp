// List boxes: sorted and multiple lists, prefix search, notices, top index, redraw, tab stops.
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

}  // namespace
