// Menus: built from templates, the menu bar drawn in the window's frame, popups that open under
// it with the mouse, and commands sent to the window.
#include <cstring>

#include "platform/modules.h"
#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Keeps menus as numbered records in one shared table and turns clicks, keys and calls into
// WM_COMMAND messages. LoadMenu has Build copy a template's item tree into records; a popup is a
// menu of its own, and its entry holds just the handle, which DataOf resolves. MenuBarClick and
// MenuBarMnemonic act on the bar; for a popup they call OpenPopup, which creates a window served
// by MenuPopupProc and runs a modal loop until ClosePopup sets its flag. Drawing and hit testing
// must step through the items with the same sizes.
struct MenuEntry {
    std::string text;
    uint16_t id = 0;
    uint16_t flags = 0;
    HMENU popup = 0;
};

struct MenuData {
    std::vector<MenuEntry> items;
};

// The map keeps a MenuData at a steady address while other menus are added, so a pointer from
// DataOf lasts until that menu is erased or the table is cleared.
struct MenuTable {
    std::map<HMENU, MenuData> menus;
    uint16_t next = 0x4000;
    std::vector<const MenuTemplate *> registered;
};

MenuTable &Menus() {
    static MenuTable table;
    return table;
}

MenuData *DataOf(HMENU menu) {
    auto found = Menus().menus.find(menu);
    return found == Menus().menus.end() ? nullptr : &found->second;
}

// Hands out handles from 0x4000 to 0x7FF0 in turn, skipping those still in use, then starts again
// at 0x4000. A destroyed menu's number therefore comes back only after a full round, and 0 stays
// free to mean no menu.
HMENU NewMenu() {
    auto &t = Menus();
    for (;;) {
        HMENU h = t.next;
        t.next = t.next >= 0x7FF0 ? 0x4000 : static_cast<HMENU>(t.next + 1);
        if (!t.menus.count(h)) {
            t.menus[h] = MenuData{};
            return h;
        }
    }
}

// Works depth first: a popup's items become a separate menu before the entry that refers to it is
// stored. Texts are copied, null as empty, so the menu does not need the template's strings
// afterwards.
HMENU Build(const MenuItem *items, uint16_t count) {
    HMENU menu = NewMenu();
    for (uint16_t i = 0; i < count; ++i) {
        MenuEntry e;
        e.text = items[i].text ? items[i].text : "";
        e.id = items[i].id;
        e.flags = items[i].flags;
        if ((items[i].flags & MF_POPUP) && items[i].popup) e.popup = Build(items[i].popup, items[i].popupCount);
        DataOf(menu)->items.push_back(e);
    }
    return menu;
}

// Case does not count. The loop stops where the shorter name ends, so the last comparison holds
// only when both end together: "MAIN" against "Main2" compares 0 with '2' and fails. A null name
// matches nothing.
bool SameName(const char *a, const char *b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

// The entry an item names, by command (searched through the popups) or by position.
MenuEntry *Entry(HMENU menu, uint16_t item, uint16_t flags, std::vector<MenuEntry *> *path = nullptr) {
    MenuData *d = DataOf(menu);
    if (!d) return nullptr;
    // A position counts in this menu alone and may name a popup or a separator; the search by
    // command below gives neither.
    if (flags & MF_BYPOSITION) return item < d->items.size() ? &d->items[item] : nullptr;
    for (MenuEntry &e : d->items) {
        if (e.popup) {
            if (MenuEntry *inner = Entry(e.popup, item, flags, path)) {
                // Popup entries are added on the way back out of the recursion, innermost first,
                // and only once the item has been found.
                if (path) path->push_back(&e);
                return inner;
            }
        } else if (!(e.flags & MF_SEPARATOR) && e.id == item) {
            return &e;
        }
    }
    return nullptr;
}

void DestroyTree(HMENU menu) {
    MenuData *d = DataOf(menu);
    if (!d) return;
    // The popup handles are copied out first, because erasing the menu frees the entries that hold
    // them.
    std::vector<HMENU> popups;
    for (MenuEntry &e : d->items)
        if (e.popup) popups.push_back(e.popup);
    Menus().menus.erase(menu);
    for (HMENU p : popups) DestroyTree(p);
}

constexpr int kItemPad = 8;

// Bar items, their left and right edges on the screen.
std::vector<std::pair<int, int>> BarLayout(const Window &w) {
    std::vector<std::pair<int, int>> out;
    MenuData *d = DataOf(w.menu);
    if (!d) return out;
    RECT bar = MenuBarRectOnScreen(w);
    FontData &font = FontOf(DialogFont());
    // Items stand edge to edge, with padding on both sides of the text. With bar.left at 0 and a
    // first text 20 pixels wide, that item runs from 2 to 38 and the next starts at 38.
    int x = bar.left + 2;
    for (MenuEntry &e : d->items) {
        int width = TextWidth(font, StripPrefixes(e.text)) + 2 * kItemPad;
        out.emplace_back(x, x + width);
        x += width;
    }
    return out;
}

void DrawLabel(cairo_t *cr, const std::string &text, double x, double y, bool grey) {
    FontData &font = FontOf(DialogFont());
    std::string shown = StripPrefixes(text);
    SetSourceColour(cr, grey ? kGrayTextColour : kTextColour);
    cairo_set_scaled_font(cr, font.scaled);
    // Cairo places text by its baseline, so the ascent is added to let callers give the top of the
    // line.
    cairo_move_to(cr, x, y + font.ascent);
    cairo_show_text(cr, ToUtf8(shown).c_str());
    char m = MnemonicOf(text);
    if (!m) return;
    // Underline the mnemonic character.
    size_t at = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&' && text[i + 1] != '&') {
            // The number of shown characters before the mark. For "E&xit" it is 1, so the
            // underline runs from the width of "E" to the width of "Ex".
            at = StripPrefixes(text.substr(0, i)).size();
            break;
        }
        // Steps over the second character of "&&", which is a literal ampersand and must not be
        // taken for a mark.
        if (text[i] == '&') ++i;
    }
    int x0 = TextWidth(font, shown.substr(0, at)), x1 = TextWidth(font, shown.substr(0, at + 1));
    cairo_rectangle(cr, x + x0, y + font.ascent + 1, std::max(1, x1 - x0), 1);
    cairo_fill(cr);
}

// ---- popups ---------------------------------------------------------------------------------

struct PopupState : WindowExtra {
    HMENU menu = 0;
    HWND owner = 0;
    // Index of the highlighted item, or -1 for none.
    int hot = -1;
    // Points to a local variable of OpenPopup, which is still waiting in its modal loop while the
    // popup is in use.
    bool *done = nullptr;
};

int ItemHeight() { return FontOf(DialogFont()).height + 4; }

// Walks the rows as they are drawn. With rows 17 pixels high, an item, a separator and an item
// cover 2 to 18, 19 to 24 and 25 to 41; y = 20 gives -1 and y = 25 gives 2. The popup must exist
// and have its state attached.
int PopupItemAt(HWND popup, int y) {
    Window *w = Find(popup);
    auto &s = static_cast<PopupState &>(*w->extra);
    MenuData *d = DataOf(s.menu);
    if (!d) return -1;
    int top = 2;
    for (size_t i = 0; i < d->items.size(); ++i) {
        int h = (d->items[i].flags & MF_SEPARATOR) ? 6 : ItemHeight();
        if (y >= top && y < top + h) return (d->items[i].flags & MF_SEPARATOR) ? -1 : static_cast<int>(i);
        top += h;
    }
    return -1;
}

// Ends the modal loop but leaves the window alive. OpenPopup destroys it afterwards, so the
// message being handled can still use the popup's state.
void ClosePopup(HWND popup) {
    Window *w = Find(popup);
    if (!w) return;
    auto &s = static_cast<PopupState &>(*w->extra);
    if (s.done) *s.done = true;
    ReleaseCapture();
}

// Index -1 and entries that are greyed, disabled, separators or popups are refused, and the menu
// then stays open.
void Choose(HWND popup, int index) {
    Window *w = Find(popup);
    auto &s = static_cast<PopupState &>(*w->extra);
    MenuData *d = DataOf(s.menu);
    if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return;
    MenuEntry &e = d->items[static_cast<size_t>(index)];
    if (e.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR) || e.popup) return;
    // Copied before closing, so the posted command depends on neither the popup's state nor the
    // menu entry.
    HWND owner = s.owner;
    uint16_t id = e.id;
    ClosePopup(popup);
    PostMessage(owner, WM_COMMAND, id, 0);
}

void OpenPopup(HWND window, HMENU menu, int x, int y) {
    MenuData *d = DataOf(menu);
    if (!d) return;
    // Gives the window a chance to grey or check items before they are shown. The handle passed is
    // that of its whole menu, not of the popup about to open.
    SendMessage(window, WM_INITMENU, Find(window)->menu, 0);
    FontData &font = FontOf(DialogFont());
    // The starting height is 2 pixels above the first row and 2 below the last. The 40 added to a
    // label's width covers the 16 to its left, where the check mark goes, and 24 to its right.
    int width = 60, height = 4;
    for (MenuEntry &e : d->items) {
        std::string label = StripPrefixes(e.text);
        width = std::max(width, TextWidth(font, label) + 40);
        height += (e.flags & MF_SEPARATOR) ? 6 : ItemHeight();
    }
    HWND popup = CreateWindow(kMenuPopupClass, "", WS_POPUP | WS_BORDER, x, y, width, height, window, 0, 0, 0);
    if (!popup) return;
    bool done = false;
    auto state = std::make_unique<PopupState>();
    state->menu = menu;
    state->owner = window;
    state->done = &done;
    // Until this state is attached, MenuPopupProc hands messages to DefWindowProc, which covers
    // those that arrive during CreateWindow.
    Find(popup)->extra = std::move(state);
    Window *pw = Find(popup);
    pw->style |= WS_VISIBLE;
    // Top-level windows are painted from the back of the list to the front, so the first place
    // puts the popup above the others.
    TopLevels().erase(std::find(TopLevels().begin(), TopLevels().end(), popup));
    TopLevels().insert(TopLevels().begin(), popup);
    InvalidateWhole(popup);
    // With the capture, a press outside the popup reaches it too and closes it.
    SetCapture(popup);
    HWND oldFocus = SetFocus(popup);
    RunModalLoop(popup, done);
    // Handlers run inside the loop may have destroyed the popup or the window that had the focus,
    // so both are checked before use.
    if (IsWindow(popup)) DestroyWindow(popup);
    if (oldFocus && IsWindow(oldFocus)) SetFocus(oldFocus);
}

}  // namespace

void PaintMenuBar(Window &w, cairo_t *cr) {
    RECT bar = MenuBarRectOnScreen(w);
    SetSourceColour(cr, RGB(255, 255, 255));
    cairo_rectangle(cr, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
    cairo_fill(cr);
    SetSourceColour(cr, RGB(0, 0, 0));
    cairo_rectangle(cr, bar.left, bar.bottom - 1, bar.right - bar.left, 1);
    cairo_fill(cr);
    MenuData *d = DataOf(w.menu);
    if (!d) return;
    auto layout = BarLayout(w);
    FontData &font = FontOf(DialogFont());
    for (size_t i = 0; i < d->items.size(); ++i) {
        const MenuEntry &e = d->items[i];
        DrawLabel(cr, e.text, layout[i].first + kItemPad, bar.top + (kMenuBarHeight - font.height) / 2,
                  e.flags & (MF_GRAYED | MF_DISABLED));
    }
}

// True means the click fell in the bar and is used up, even on a greyed item or on the empty part.
// The menu is that of the root window, so a child's handle works as well.
bool MenuBarClick(HWND window, POINT screen) {
    Window *w = Find(RootOf(window));
    if (!w || !w->menu) return false;
    RECT bar = MenuBarRectOnScreen(*w);
    if (!PtInRect(&bar, screen)) return false;
    auto layout = BarLayout(*w);
    MenuData *d = DataOf(w->menu);
    for (size_t i = 0; i < layout.size(); ++i) {
        // The right edge is excluded, so the edge two items share belongs to the one on the right.
        if (screen.x < layout[i].first || screen.x >= layout[i].second) continue;
        // A copy stays valid whatever message handlers do to the menu while OpenPopup runs.
        MenuEntry e = d->items[i];
        if (e.flags & (MF_GRAYED | MF_DISABLED)) return true;
        if (e.popup) OpenPopup(w->handle, e.popup, layout[i].first, bar.bottom);
        else PostMessage(w->handle, WM_COMMAND, e.id, 0);
        return true;
    }
    return true;
}

// The first item with the mnemonic decides. A greyed one still gives true, so the key counts as
// used though nothing is sent.
bool MenuBarMnemonic(HWND window, char key) {
    Window *w = Find(RootOf(window));
    if (!w || !w->menu || !EffectivelyEnabled(*w)) return false;
    MenuData *d = DataOf(w->menu);
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    auto layout = BarLayout(*w);
    for (size_t i = 0; d && i < d->items.size(); ++i) {
        MenuEntry e = d->items[i];
        if (MnemonicOf(e.text) != key) continue;
        if (e.flags & (MF_GRAYED | MF_DISABLED)) return true;
        if (e.popup) OpenPopup(w->handle, e.popup, layout[i].first, MenuBarRectOnScreen(*w).bottom);
        else PostMessage(w->handle, WM_COMMAND, e.id, 0);
        return true;
    }
    return false;
}

// A menu the window does not own stays in the table; the window's handle is cleared either way.
void ReleaseMenusOf(Window &w) {
    if (w.menu && w.ownsMenu) DestroyTree(w.menu);
    w.menu = 0;
}

// Registered templates stay, so LoadMenu can build from them again, and the handle counter is not
// turned back.
void ResetMenus() { Menus().menus.clear(); }

LRESULT MenuPopupProc(HWND window, uint16_t message, WPARAM wParam, LPARAM lParam) {
    Window *w = Find(window);
    if (!w || !w->extra) return DefWindowProc(window, message, wParam, lParam);
    auto &s = static_cast<PopupState &>(*w->extra);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT r;
        GetClientRect(window, &r);
        FillSolid(dc, r, RGB(255, 255, 255));
        MenuData *d = DataOf(s.menu);
        DeviceContext *ctx = FindDc(dc);
        cairo_t *cr = BeginDraw(*ctx);
        // These row steps repeat those of PopupItemAt and of the height sum in OpenPopup; change
        // them together, or clicks will land on the wrong item.
        int top = 2;
        for (size_t i = 0; d && i < d->items.size(); ++i) {
            const MenuEntry &e = d->items[i];
            if (e.flags & MF_SEPARATOR) {
                SetSourceColour(cr, RGB(0, 0, 0));
                cairo_rectangle(cr, 2, top + 2, r.right - 4, 1);
                cairo_fill(cr);
                top += 6;
                continue;
            }
            bool hot = static_cast<int>(i) == s.hot;
            if (hot) {
                SetSourceColour(cr, kHighlightColour);
                cairo_rectangle(cr, 0, top, r.right, ItemHeight());
                cairo_fill(cr);
            }
            std::string label = e.text;
            DrawLabel(cr, label, 16, top + 2, e.flags & (MF_GRAYED | MF_DISABLED));
            if (e.flags & MF_CHECKED) {
                SetSourceColour(cr, RGB(0, 0, 0));
                cairo_rectangle(cr, 5, top + ItemHeight() / 2 - 2, 5, 5);
                cairo_fill(cr);
            }
            top += ItemHeight();
        }
        EndDraw(*ctx, cr);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        // Read as signed, because a captured mouse can be above or left of the window: 0xFFFB is
        // -5.
        int hot = PopupItemAt(window, static_cast<int16_t>(HIWORD(lParam)));
        RECT r;
        GetClientRect(window, &r);
        if (static_cast<int16_t>(LOWORD(lParam)) < 0 || static_cast<int16_t>(LOWORD(lParam)) >= r.right) hot = -1;
        if (hot != s.hot) {
            s.hot = hot;
            InvalidateRect(window, nullptr, true);
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        RECT r;
        GetClientRect(window, &r);
        POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        if (!PtInRect(&r, p)) ClosePopup(window);
        return 0;
    }
    case WM_LBUTTONUP: {
        RECT r;
        GetClientRect(window, &r);
        POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        // A release outside does nothing, so letting go of the button over the menu bar leaves the
        // popup open.
        if (PtInRect(&r, p)) Choose(window, PopupItemAt(window, p.y));
        return 0;
    }
    case WM_KEYDOWN: {
        MenuData *d = DataOf(s.menu);
        int n = d ? static_cast<int>(d->items.size()) : 0;
        if (wParam == VK_ESCAPE) ClosePopup(window);
        else if (wParam == VK_RETURN) Choose(window, s.hot);
        else if ((wParam == VK_DOWN || wParam == VK_UP) && n) {
            int step = wParam == VK_DOWN ? 1 : -1;
            int at = s.hot;
            for (int k = 0; k < n; ++k) {
                // Adding n keeps the remainder from being negative: Up from item 0 of 5 gives (-1
                // + 5) % 5 = 4. Down with nothing highlighted goes from -1 to 0.
                at = ((at + step) % n + n) % n;
                // Separators are passed over, in at most n steps, so a menu of nothing but
                // separators still ends the loop. Greyed items can be highlighted, but Choose
                // refuses them.
                if (!(d->items[static_cast<size_t>(at)].flags & MF_SEPARATOR)) break;
            }
            s.hot = at;
            InvalidateRect(window, nullptr, true);
        }
        return 0;
    }
    case WM_CHAR: {
        MenuData *d = DataOf(s.menu);
        char key = static_cast<char>(std::toupper(static_cast<int>(wParam)));
        for (size_t i = 0; d && i < d->items.size(); ++i)
            if (MnemonicOf(d->items[i].text) == key) {
                Choose(window, static_cast<int>(i));
                break;
            }
        return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace plat::ui

namespace plat {
using namespace ui;

// The pointer is kept, not a copy, so the template must live as long as menus may be loaded from
// it.
void RegisterMenuTemplate(const MenuTemplate *menuTemplate) {
    if (menuTemplate) Menus().registered.push_back(menuTemplate);
}

// Each successful call builds a separate menu, so a change to one does not show in another loaded
// under the same name.
HMENU LoadMenu(HINSTANCE instance, const char *name) {
    if (!name) return 0;
    if (instance) {
        // The module's own templates come first; without the export or a match, the search goes on
        // to the registered ones.
        auto *list = static_cast<const MenuTemplate *const *>(GetModuleProc(instance, "VEL_MENUS"));
        for (; list && *list; ++list)
            if (SameName((*list)->name, name)) return Build((*list)->items, (*list)->itemCount);
    }
    for (const MenuTemplate *t : Menus().registered)
        if (SameName(t->name, name)) return Build(t->items, t->itemCount);
    return 0;
}

bool DestroyMenu(HMENU menu) {
    if (!DataOf(menu)) return false;
    DestroyTree(menu);
    return true;
}

HMENU GetMenu(HWND window) {
    Window *w = Find(window);
    return w ? w->menu : 0;
}

bool SetMenu(HWND window, HMENU menu) {
    Window *w = Find(window);
    if (!w || !IsTopLevel(*w)) return false;
    // The menu bar takes room from the client area, so its top is measured before and after. If it
    // moves from 40 to 60, the window's top goes up by 20 and the client is back at 40.
    RECT client = ClientRectOnScreen(*w);
    w->menu = menu;
    w->ownsMenu = menu != 0;  // the menu now in place goes with the window; the one replaced does not
    RECT after = ClientRectOnScreen(*w);
    // The client area keeps its place on the screen; the window grows or shrinks around it.
    w->rect.top = static_cast<int16_t>(w->rect.top - (after.top - client.top));
    InvalidateWhole(window);
    return true;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuData *d = DataOf(menu);
    if (!d || position < 0 || position >= static_cast<int>(d->items.size())) return 0;
    return d->items[static_cast<size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
    MenuData *d = DataOf(menu);
    return d ? static_cast<int>(d->items.size()) : -1;
}

uint16_t GetMenuItemID(HMENU menu, int position) {
    MenuData *d = DataOf(menu);
    if (!d || position < 0 || position >= static_cast<int>(d->items.size())) return 0xFFFF;
    const MenuEntry &e = d->items[static_cast<size_t>(position)];
    return e.popup ? 0xFFFF : e.id;
}

// `flags` carries both the way to look the item up and its new state. MF_ENABLED is 0, so passing
// it clears both bits. Nothing is repainted here; DrawMenuBar is the call for that.
int EnableMenuItem(HMENU menu, uint16_t item, uint16_t flags) {
    MenuEntry *e = Entry(menu, item, flags);
    if (!e) return -1;
    int old = e->flags & (MF_GRAYED | MF_DISABLED);
    e->flags = static_cast<uint16_t>((e->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED)));
    return old;
}

int CheckMenuItem(HMENU menu, uint16_t item, uint16_t flags) {
    MenuEntry *e = Entry(menu, item, flags);
    if (!e) return -1;
    int old = e->flags & MF_CHECKED;
    e->flags = static_cast<uint16_t>((e->flags & ~MF_CHECKED) | (flags & MF_CHECKED));
    return old;
}

int GetMenuState(HMENU menu, uint16_t item, uint16_t flags) {
    MenuEntry *e = Entry(menu, item, flags);
    if (!e) return -1;
    int state = e->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    // The popup's item count goes above the low byte: 3 items and no other flags give 0x0310.
    if (e->popup) state |= MF_POPUP | (GetMenuItemCount(e->popup) << 8);
    return state;
}

int GetMenuString(HMENU menu, uint16_t item, char *buffer, int size, uint16_t flags) {
    MenuEntry *e = Entry(menu, item, flags);
    if (!e || !buffer || size <= 0) return 0;
    // One byte is kept for the closing zero, and the "&" stays in the text: "&Open" into 4 bytes
    // gives "&Op" and returns 3.
    int n = std::min<int>(static_cast<int>(e->text.size()), size - 1);
    std::memcpy(buffer, e->text.data(), n);
    buffer[n] = 0;
    return n;
}

void DrawMenuBar(HWND window) {
    Window *w = Find(window);
    if (!w) return;
    // The bar is not drawn here; the dirty frame is picked up by the next painting pass.
    w->frameDirty = true;
    MarkScreenChanged();
}

bool ChooseMenuCommand(HWND window, uint16_t id) {
    Window *w = Find(RootOf(window));
    if (!w || !w->menu || !EffectivelyEnabled(*w)) return false;
    std::vector<MenuEntry *> path;
    MenuEntry *e = Entry(w->menu, id, MF_BYCOMMAND, &path);
    if (!e || (e->flags & (MF_GRAYED | MF_DISABLED))) return false;
    // An item under a greyed popup is out of the user's reach, so it is refused even when enabled
    // itself.
    for (MenuEntry *p : path)
        if (p->flags & (MF_GRAYED | MF_DISABLED)) return false;
    // The entry pointers are not used from here on, since the handler may change the menu.
    SendMessage(w->handle, WM_INITMENU, w->menu, 0);
    PostMessage(w->handle, WM_COMMAND, id, 0);
    return true;
}

}  // namespace plat
