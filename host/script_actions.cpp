// The verbs that act as the user on the active window.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "script_runner.h"
#include "window_text.h"

using namespace plat;

namespace velhost {
namespace {

// The cast to unsigned char matters: std::tolower is undefined for the negative values that
// characters above 127 have where char is signed.
std::string Lower(std::string s) {
    for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An item by "#index", by its whole text, or else by the start of its text (case ignored).
int FindItem(ScriptRunner &r, HWND list, const Word &word) {
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    // A bare #2 is the index 2, the third item. Quoted, "#2" is looked up as text, and so is a
    // lone #.
    if (!word.quoted && word.text.size() > 1 && word.text[0] == '#') {
        int index = static_cast<int>(r.Number(word.text.substr(1)));
        if (index < 0 || index >= count) r.Fail("the list has no item " + word.text);
        return index;
    }
    // The whole list is searched for a full match before any prefix counts. With the items "Arial
    // Bold" and "Arial", the word arial gives index 1, not 0.
    for (int i = 0; i < count; ++i)
        if (Lower(ItemText(list, i)) == Lower(word.text)) return i;
    for (int i = 0; i < count; ++i)
        if (Lower(ItemText(list, i)).rfind(Lower(word.text), 0) == 0) return i;
    // No value is returned after this, so the function counts on Fail not coming back; so does the
    // code after the other Fail calls.
    r.Fail("the list has no item " + Quote(word.text));
}

// Measures a row by the font the list itself uses. That font is selected into a borrowed context,
// and the old one is put back before the context is released.
int RowHeight(HWND list) {
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, static_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (old) SelectObject(dc, old);
    ReleaseDC(list, dc);
    // The fallback also keeps ClickItem from dividing by zero.
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

// Clicks an item as the user would, scrolling it into view first.
void ClickItem(HWND list, int index, bool doubleClick) {
    int row = RowHeight(list);
    RECT r;
    GetClientRect(list, &r);
    // Whole rows in view: a client height of 100 with rows of 16 gives 6. A list lower than one
    // row still counts as one.
    int rows = std::max(1, r.bottom / row);
    int top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    if (index < top || index >= top + rows) {
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        // The top is read back because the list may not scroll as far as asked. With 10 items and
        // 6 rows, asking for 9 can leave the top at 4, and item 9 is then found five rows down.
        top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    }
    // Halfway down the item's row: index 7 with top 4 and rows of 16 gives 3 * 16 + 8 = 56, in
    // client coordinates until the next call converts them.
    POINT p{5, static_cast<int16_t>((index - top) * row + row / 2)};
    ClientToScreen(list, &p);
    InjectClick(p, doubleClick);
}

// The result is in screen coordinates, as GetWindowRect gives them, so it can go to InjectClick
// without conversion.
POINT Centre(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

struct KeyName {
    const char *name;
    uint16_t key;
};
const KeyName kKeys[] = {{"enter", VK_RETURN}, {"return", VK_RETURN}, {"esc", VK_ESCAPE}, {"escape", VK_ESCAPE},
                         {"tab", VK_TAB},      {"up", VK_UP},         {"down", VK_DOWN},  {"left", VK_LEFT},
                         {"right", VK_RIGHT},  {"pgup", VK_PRIOR},    {"pageup", VK_PRIOR}, {"pgdn", VK_NEXT},
                         {"pagedown", VK_NEXT}, {"home", VK_HOME},    {"end", VK_END},    {"space", VK_SPACE},
                         {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"del", VK_DELETE}};

// Takes modifiers off the front one by one, then tries the rest as a named key and last as a
// single letter or digit. "ctrl+shift+end" collects two modifiers and leaves "end".
void PressKey(ScriptRunner &r, const std::string &keyName) {
    uint8_t mods = 0;
    std::string rest = keyName;
    for (;;) {
        size_t plus = rest.find('+');
        // A plus sign in first place ends the stripping, so "ctrl++" leaves "+", which is neither
        // named nor alphanumeric and fails below.
        if (plus == std::string::npos || plus == 0) break;
        std::string mod = Lower(rest.substr(0, plus));
        if (mod == "shift") mods |= kShift;
        else if (mod == "ctrl" || mod == "control") mods |= kControl;
        else if (mod == "alt") mods |= kAlt;
        else r.Fail("not a key: " + keyName);
        rest = rest.substr(plus + 1);
    }
    std::string name = Lower(rest);
    for (const KeyName &k : kKeys)
        if (name == k.name) return InjectKey(k.key, mods);
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        char c = rest[0];
        if (!mods) return InjectChar(c);  // a letter typed as it stands, capitals with Shift
        // With a modifier the character goes as a virtual key, and those codes are the capitals
        // for letters: "ctrl+c" sends 'C' with kControl.
        return InjectKey(static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(c))), mods);
    }
    r.Fail("not a key: " + keyName);
}

const struct {
    const char *name;
    uint16_t code;
} kRequests[] = {{"lineup", SB_LINEUP},       {"linedown", SB_LINEDOWN},   {"pageup", SB_PAGEUP},
                 {"pagedown", SB_PAGEDOWN},   {"thumbposition", SB_THUMBPOSITION},
                 {"thumbtrack", SB_THUMBTRACK}, {"top", SB_TOP},           {"bottom", SB_BOTTOM},
                 {"endscroll", SB_ENDSCROLL}};

// Dialog units depend on the dialog's font, so MapDialogRect turns them into pixels for this very
// window. Just the left and top of the rectangle carry the point; the zeros are filler.
POINT DialogPoint(ScriptRunner &r, HWND window, const std::string &x, const std::string &y) {
    RECT du;
    SetRect(&du, static_cast<int>(r.Number(x)), static_cast<int>(r.Number(y)), 0, 0);
    MapDialogRect(window, &du);
    POINT p{du.left, du.top};
    ClientToScreen(window, &p);
    return p;
}

}  // namespace

// Carries out one line of the script, chosen by its first word, which must be there. A verb that
// was carried out gives true; everything else leaves through Fail.
bool ScriptRunner::Act(const std::vector<Word> &w) {
    const std::string &verb = w[0].text;
    // The count includes the verb itself, so need(3, ...) asks for two arguments.
    auto need = [&](size_t n, const char *usage) {
        if (w.size() < n) Fail(std::string("usage: ") + usage);
    };
    if (verb == "press") {
        need(2, "press ID");
        HWND control = Control(w[1].text);
        if (!IsWindowVisible(control)) Fail("control " + w[1].text + " is not visible");
        // A disabled control is noted on standard output and still clicked, whereas a hidden one
        // fails the line.
        if (!IsWindowEnabled(control)) std::printf("press %s: the control is disabled\n", w[1].text.c_str());
        InjectClick(Centre(control), false);
        return true;
    }
    if (verb == "menu") {
        need(2, "menu ID");
        if (!ChooseMenuCommand(ActiveWindow(), Id(w[1].text)))
            Fail("menu item " + w[1].text + " is missing, disabled or greyed");
        return true;
    }
    if (verb == "select") {
        need(3, "select ID ITEM... (an item is #INDEX or its text)");
        HWND list = Control(w[1].text);
        std::vector<int> wanted;
        // Every item is looked up before the first click, so a misspelt one fails with the
        // selection untouched.
        for (size_t i = 2; i < w.size(); ++i) wanted.push_back(FindItem(*this, list, w[i]));
        bool multiple = GetWindowLong(list, GWL_STYLE) & LBS_MULTIPLESEL;
        if (!multiple) {
            if (wanted.size() != 1) Fail("a single-selection list takes one item");
            ClickItem(list, wanted[0], false);
            return true;
        }
        // Each item whose state differs is clicked: it toggles, as under the user's mouse.
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Membership is what counts, so an item named twice in a multiple-selection list is
            // still clicked at most once.
            bool want = std::find(wanted.begin(), wanted.end(), i) != wanted.end();
            bool has = SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
            if (want != has) {
                ClickItem(list, i, false);
                // The click has to be handled before the next turn reads the selection state and
                // the list's top.
                PumpPendingMessages();
            }
        }
        return true;
    }
    if (verb == "dblclick") {
        need(3, "dblclick ID ITEM");
        HWND list = Control(w[1].text);
        ClickItem(list, FindItem(*this, list, w[2]), true);
        return true;
    }
    if (verb == "type") {
        need(2, "type [ID] \"TEXT\"");
        // The text is the last word. With two words it goes wherever the focus is; with three or
        // more the second names the control.
        std::string text = w.back().text;
        if (w.size() >= 3) {
            HWND control = Control(w[1].text);
            // Into the control as after tabbing to it: its text is selected and the typing replaces it.
            SetFocus(control);
            // The low word is the start and the high word the end, so 0 to 0xFFFF covers the whole
            // text.
            SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
        }
        for (char c : text) InjectChar(c);
        return true;
    }
    if (verb == "key") {
        need(2, "key NAME...");
        ActiveWindow();
        // Each word is a key press of its own: "key tab tab enter" presses three keys in turn.
        for (size_t i = 1; i < w.size(); ++i) PressKey(*this, w[i].text);
        return true;
    }
    if (verb == "scroll") {
        need(3, "scroll ID REQUEST [POSITION]");
        HWND bar = Control(w[1].text);
        std::string request = Lower(w[2].text);
        for (auto &req : kRequests) {
            if (request != req.name) continue;
            // Without a position the bar's present one is sent, so the message still carries a
            // plausible value.
            int position = w.size() > 3 ? static_cast<int>(Number(w[3].text)) : GetScrollPos(bar, SB_CTL);
            bool vertical = GetWindowLong(bar, GWL_STYLE) & SBS_VERT;
            // Tells the parent what a scroll bar control would: the request in wParam, the
            // position in the low word of lParam and the bar's handle in the high word. The
            // message is posted, so the parent handles it when messages are next pumped, not
            // during this call.
            PostMessage(GetParent(bar), vertical ? WM_VSCROLL : WM_HSCROLL, req.code,
                        MAKELPARAM(static_cast<uint16_t>(position), bar));
            return true;
        }
        Fail("not a scroll request: " + w[2].text);
    }
    if (verb == "click" || verb == "doubleclick") {
        need(3, "click X Y (dialog units in the active window)");
        HWND active = ActiveWindow();
        InjectClick(DialogPoint(*this, active, w[1].text, w[2].text), verb == "doubleclick");
        return true;
    }
    if (verb == "answer") {
        need(2, "answer OK|Cancel|Yes|No");
        HWND box = ActiveWindow();
        if (!IsMessageBoxWindow(box)) Fail("the active window " + Quote(WindowText(box)) + " is not a message box");
        // Walks the box's children for a button with the wanted label. The ampersand that marks
        // the access key is dropped and case is ignored, so "&Yes" answers to yes.
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            std::string label;
            for (char ch : WindowText(c))
                if (ch != '&') label += ch;
            if (ClassName(c) == "BUTTON" && Lower(label) == Lower(w[1].text)) {
                InjectClick(Centre(c), false);
                return true;
            }
        }
        Fail("the message box has no button " + w[1].text);
    }
    if (verb == "close") {
        // Posted, so the window may refuse or ask first, and the line is done before it has
        // reacted.
        PostMessage(ActiveWindow(), WM_CLOSE, 0, 0);
        return true;
    }
    if (verb == "focus") {
        need(2, "focus ID");
        SetFocus(Control(w[1].text));
        return true;
    }
    Fail("unknown verb: " + verb);
}

}  // namespace velhost
