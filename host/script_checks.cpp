// The checks of a script (expect ...), the dump of the active window and shots.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "host_file.h"
#include "script_runner.h"
#include "window_text.h"

using namespace plat;

namespace velhost {
namespace {

std::vector<std::string> Items(HWND list) {
    std::vector<std::string> items;
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(ItemText(list, i));
    return items;
}

// Gives the selected indexes in ascending order for either kind of list. A multiple-selection list
// is asked item by item, a single-selection one for its current item.
std::vector<int> Selection(HWND list) {
    std::vector<int> selected;
    if (GetWindowLong(list, GWL_STYLE) & LBS_MULTIPLESEL) {
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) selected.push_back(i);
    } else {
        int at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives the negative LB_ERR when nothing is selected, and the result then
        // stays empty.
        if (at >= 0) selected.push_back(at);
    }
    return selected;
}

std::string Joined(const std::vector<std::string> &texts) {
    std::string out;
    for (const std::string &t : texts) {
        if (!out.empty()) out += ' ';
        out += Quote(t);
    }
    // An empty list reads "none" in a failure message, the same word a script uses to expect one.
    return out.empty() ? "none" : out;
}

// The type is a number in the low style bits, not a set of flags, hence the mask and the switch.
// Check boxes of each sort, and whatever type is not listed, come out as "check".
std::string ButtonKind(HWND control) {
    switch (GetWindowLong(control, GWL_STYLE) & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: return "default";
    case BS_PUSHBUTTON: return "push";
    case BS_GROUPBOX: return "group";
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return "option";
    default: return "check";
    }
}

// Prints a line for the window, one for each direct child in the window manager's order, and under
// a list box its items. Children of children are not visited.
void Dump(HWND window) {
    HWND focus = GetFocus();
    std::printf("window %s class %s%s\n", Quote(WindowText(window)).c_str(), ClassName(window).c_str(),
                IsMessageBoxWindow(window) ? " message box" : "");
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        std::string cls = ClassName(c);
        std::string line = "  ";
        line += std::to_string(GetDlgCtrlID(c));
        line += ' ';
        line += cls;
        if (cls == "BUTTON") {
            line += ' ';
            line += ButtonKind(c);
        }
        line += ' ';
        line += Quote(WindowText(c));
        line += IsWindowEnabled(c) ? " enabled" : " disabled";
        line += IsWindowVisible(c) ? " visible" : " hidden";
        if (c == focus) line += " focus";
        if (cls == "BUTTON") {
            std::string kind = ButtonKind(c);
            // Push buttons and group boxes have no check state worth showing, so the state is
            // printed for the other two kinds.
            if (kind == "option" || kind == "check")
                line += " checked " + std::to_string(SendMessage(c, BM_GETCHECK, 0, 0));
        }
        if (cls == "SCROLLBAR") {
            int lo = 0, hi = 0;
            GetScrollRange(c, SB_CTL, &lo, &hi);
            line += " range " + std::to_string(lo) + ".." + std::to_string(hi) + " position " +
                    std::to_string(GetScrollPos(c, SB_CTL));
        }
        // Both stay empty for a control that is not a list box, so the item loop below prints
        // nothing for it.
        std::vector<int> selected;
        std::vector<std::string> items;
        if (cls == "LISTBOX") {
            items = Items(c);
            selected = Selection(c);
            line += " items " + std::to_string(items.size()) + " top " +
                    std::to_string(SendMessage(c, LB_GETTOPINDEX, 0, 0));
        }
        std::printf("%s\n", line.c_str());
        for (size_t i = 0; i < items.size(); ++i) {
            bool isSelected = std::find(selected.begin(), selected.end(), static_cast<int>(i)) != selected.end();
            std::printf("    %zu %s%s\n", i, Quote(items[i]).c_str(), isSelected ? " selected" : "");
        }
    }
}

std::string ReadFile(const std::string &path, bool *ok) {
    std::vector<uint8_t> bytes;
    *ok = ReadHostFile(path, &bytes);
    // Built from the range and not from a C string, so NUL bytes in the file are kept and take
    // part in the comparison.
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Handles dump and shot, and takes a line with any other first word as a check named by its second
// word. A check that holds falls through to the end; one that does not leaves through Fail. Each
// return gives false, where Act gives true.
bool ScriptRunner::Check(const std::vector<Word> &w) {
    const std::string &verb = w[0].text;
    if (verb == "dump") {
        Dump(ActiveWindow());
        return false;
    }
    if (verb == "shot") {
        if (w.size() < 2) Fail("usage: shot FILE.png [window]");
        bool window = w.size() > 2 && w[2].text == "window";
        // The window picture needs the exact third word "window"; otherwise the whole screen is
        // saved.
        bool ok = window ? SaveWindowPng(ActiveWindow(), w[1].text.c_str()) : SaveScreenPng(w[1].text.c_str());
        if (!ok) Fail("cannot write " + w[1].text);
        std::printf("shot %s\n", w[1].text.c_str());
        return false;
    }
    // The second word must exist before it is read below and, in turn, by CheckBytes.
    if (w.size() < 2) Fail("usage: expect WHAT ...");
    const std::string &what = w[1].text;
    // The count includes "expect" and the check's name, so need(4, ...) asks for two arguments
    // after them.
    auto need = [&](size_t n, const char *usage) {
        if (w.size() < n) Fail(std::string("usage: expect ") + usage);
    };
    // An exact comparison, case and blanks included, unlike the case-blind matching of items and
    // buttons in Act.
    auto same = [&](const std::string &thing, const std::string &actual, const std::string &wanted) {
        if (actual != wanted) Fail(thing + " is " + Quote(actual) + ", expected " + Quote(wanted));
    };
    if (what == "caption") {
        need(3, "caption \"TEXT\"");
        same("the caption of the active window", WindowText(ActiveWindow()), w[2].text);
    } else if (what == "box") {
        need(4, "box \"CAPTION\" \"TEXT\"");
        HWND box = ActiveWindow();
        // The kind of window is checked first, so that an ordinary window is reported as such and
        // not as a wrong caption.
        if (!IsMessageBoxWindow(box)) Fail("no message box is shown; the active window is " + Quote(WindowText(box)));
        same("the message box caption", WindowText(box), w[2].text);
        same("the message box text", MessageBoxWindowText(box), w[3].text);
    } else if (what == "text") {
        need(4, "text ID \"TEXT\"");
        same("the text of control " + w[2].text, WindowText(Control(w[2].text)), w[3].text);
    } else if (what == "enabled" || what == "visible") {
        need(4, "enabled ID yes|no");
        HWND control = Control(w[2].text);
        bool actual = what == "enabled" ? IsWindowEnabled(control) : IsWindowVisible(control);
        if (actual != Flag(w[3].text))
            Fail("control " + w[2].text + " is " + (actual ? "" : "not ") + what);
    } else if (what == "checked") {
        need(4, "checked ID 0|1|2");
        long long actual = SendMessage(Control(w[2].text), BM_GETCHECK, 0, 0);
        if (actual != Number(w[3].text))
            Fail("control " + w[2].text + " has check state " + std::to_string(actual) + ", expected " + w[3].text);
    } else if (what == "focus") {
        need(3, "focus ID");
        HWND control = Control(w[2].text);
        if (GetFocus() != control)
            Fail("the focus is on control " + std::to_string(GetDlgCtrlID(GetFocus())) + ", not " + w[2].text);
    } else if (what == "items" || what == "selection") {
        need(3, "items ID \"ITEM\"... | selection ID \"ITEM\"... | selection ID none");
        HWND list = Control(w[2].text);
        std::vector<std::string> wanted;
        // A bare none adds nothing, which leaves an empty list to expect. Quoted, "none" is an
        // item with that text.
        for (size_t i = 3; i < w.size(); ++i)
            if (w[i].quoted || w[i].text != "none") wanted.push_back(w[i].text);
        std::vector<std::string> actual;
        if (what == "items") {
            actual = Items(list);
        } else {
            // The indexes come in ascending order, so a script must name selected items in list
            // order. With "B" and "D" selected, expecting "D" "B" fails.
            for (int i : Selection(list)) actual.push_back(ItemText(list, i));
        }
        if (actual != wanted)
            Fail("the " + what + " of list " + w[2].text + " is " + Joined(actual) + ", expected " + Joined(wanted));
    } else if (what == "count") {
        need(4, "count ID N");
        long long actual = SendMessage(Control(w[2].text), LB_GETCOUNT, 0, 0);
        if (actual != Number(w[3].text))
            Fail("list " + w[2].text + " holds " + std::to_string(actual) + " items, expected " + w[3].text);
    } else if (what == "menu") {
        need(4, "menu ID enabled|grayed|checked|unchecked");
        HMENU menu = GetMenu(ActiveWindow());
        int state = GetMenuState(menu, Id(w[2].text), MF_BYCOMMAND);
        // GetMenuState gives -1 for an item that is not there, which would otherwise read as
        // having every flag set.
        if (state < 0) Fail("the active window's menu has no item " + w[2].text);
        const std::string &want = w[3].text;
        // "enabled" wants both the grayed and the disabled flag clear, while "grayed" looks at the
        // grayed flag alone; an item that is disabled but not grayed meets neither. An unknown
        // state word fails inside the expression, and the false after the comma just gives that
        // arm its type.
        bool ok = want == "enabled" ? !(state & (MF_GRAYED | MF_DISABLED))
                  : (want == "grayed" || want == "greyed") ? (state & MF_GRAYED) != 0
                  : want == "checked" ? (state & MF_CHECKED) != 0
                  : want == "unchecked" ? !(state & MF_CHECKED)
                                        : (Fail("not a menu state: " + want), false);
        if (!ok) Fail("menu item " + w[2].text + " is not " + want);
    } else if (what == "beep" || what == "beeps" || what == "nobeep") {
        // Counts from the last beep check, not from the start of the script. If 3 beeps were
        // checked earlier and the counter is now 5, this gives 2.
        int since = BeepCount() - beepsChecked;
        // The mark moves before the verdict, so each beep is counted by one check: after "beeps 2"
        // holds, "nobeep" holds too unless another has sounded.
        beepsChecked = BeepCount();
        if (what == "beep" && since < 1) Fail("no beep sounded");
        if (what == "nobeep" && since != 0) Fail(std::to_string(since) + " beeps sounded");
        if (what == "beeps") {
            need(3, "beeps N");
            if (since != Number(w[2].text))
                Fail(std::to_string(since) + " beeps sounded, expected " + w[2].text);
        }
    } else if (what == "result") {
        need(3, "result N | result \"ATOM TEXT\"");
        if (!lastResult.present) Fail("no call has returned yet");
        // The quotes choose what is compared: result 5 looks at the returned number, result "5" at
        // the text of the atom.
        if (w[2].quoted) same("the result's atom", lastResult.atomText, w[2].text);
        else if (lastResult.value != Number(w[2].text))
            Fail("the result is " + std::to_string(lastResult.value) + ", expected " + w[2].text);
    } else if (what == "buffer") {
        need(4, "buffer NAME \"TEXT\"");
        auto found = buffers.find(w[2].text);
        if (found == buffers.end()) Fail("no buffer " + w[2].text);
        const auto &bytes = found->second;
        // The text ends at the first NUL, or at the buffer's end when it has none. The bytes 'A',
        // 'B', 0, 'x' compare as "AB"; the check "bytes" sees what lies behind.
        std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
        same("buffer " + w[2].text, text, w[3].text);
    } else if (what == "file") {
        need(4, "file NAME \"TEXT\"");
        bool ok = false;
        std::string content = ReadFile(w[2].text, &ok);
        if (!ok) Fail("there is no file " + w[2].text);
        same("file " + w[2].text, content, w[3].text);
    } else if (what == "exists" || what == "missing") {
        need(3, "exists NAME | missing NAME");
        // Passing an error code keeps exists() from throwing; a path that cannot be examined then
        // counts as missing.
        std::error_code unknown;
        bool ok = std::filesystem::exists(w[2].text, unknown);  // a file or anything else
        // One test serves both words: it fails when what was found disagrees with what was
        // expected, so "missing" fails for a path that exists.
        if (ok != (what == "exists")) Fail("file " + w[2].text + (ok ? " exists" : " does not exist"));
    } else if (what == "window") {
        need(3, "window none");
        // No active window and the host's own window both count as none.
        if (w[2].text == "none" && GetActiveWindow() && GetActiveWindow() != Host())
            Fail("the window " + Quote(WindowText(GetActiveWindow())) + " is still open");
    } else if (!CheckDrawn(w) && !CheckBytes(w)) {
        // Reached when neither helper knew the check. CheckDrawn is asked first, and CheckBytes
        // gets the line just when that gives false, so a name known to both would go to
        // CheckDrawn.
        Fail("unknown check: expect " + what);
    }
    return false;
}

}  // namespace velhost
