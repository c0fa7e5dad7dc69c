// The help window's procedure, its scrolling and the keyboard hook on its four buttons.
#include <algorithm>

#include "help/viewer/help_window.h"

using namespace plat;

namespace help {
namespace {

// Turns the dialog's messages into changes of the view, the top line and the selection.
// WM_INITDIALOG stores the HelpWindow pointer with the dialog, and Start then prepares buttons,
// fonts and file and shows the first view; later messages find the window through that pointer.
// The keyboard focus sits on a button, so paging and arrow keys are caught by the hook on the
// buttons. Once w.ended is set, commands, scrolling, clicks and keys no longer change anything.
constexpr uint16_t kHookedButtons[] = {kIdContents, kIdDescription, kIdIndex, kIdExit};
// The buttons' own procedure, which the hook passes every other message on to.
WNDPROC buttonProc = nullptr;

HelpWindow *WindowOf(HWND dialog) {
    return reinterpret_cast<HelpWindow *>(GetWindowLong(dialog, DWL_USER));
}

RECT ChildRect(HWND dialog, uint16_t id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    SetRect(&r, a.x, a.y, b.x, b.y);
    return r;
}

HFONT MakeFont(int height, int weight, bool italic) {
    return CreateFont(height, 0, 0, 0, weight, italic ? 1 : 0, 0, 0, ANSI_CHARSET, 0, 0,
                      PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, nullptr);
}

// Fonts of 12 points at the screen's vertical resolution; gives 0 or the code of the failure.
uint16_t CreateFonts(HelpWindow &w) {
    HDC dc = GetDC(w.dialog);
    // Multiplying first keeps the division from losing the fraction: at 96 pixels an inch, 96 * 12
    // / 72 gives 16.
    int height = GetDeviceCaps(dc, LOGPIXELSY) * 12 / 72;
    ReleaseDC(w.dialog, dc);
    if (!(w.fonts.bold = MakeFont(height, FW_BOLD, false))) return kCodeBoldFont;
    if (!(w.fonts.normal = MakeFont(height, FW_NORMAL, false))) return kCodeNormalFont;
    if (!(w.fonts.italic = MakeFont(height, FW_NORMAL, true))) return kCodeItalicFont;
    return MeasureLineMetrics(w);
}

void Start(HelpWindow &w) {
    for (uint16_t id : kHookedButtons) {
        WNDPROC previous = SubclassWindow(GetDlgItem(w.dialog, id), VELHELPDLGSUBCLASS);
        if (previous) buttonProc = previous;
    }
    CentreOnScreen(w.dialog);
    // The area and the line metrics must be known before a view is shown, as its page size and
    // text layout come from them.
    w.textArea = ChildRect(w.dialog, kIdTextArea);
    w.logoBox = ChildRect(w.dialog, kIdLogo);
    if (uint16_t code = CreateFonts(w)) return FailWindow(w, code);
    if (!LoadHelpFile(w.dialog, w.startPath, &w.file)) return EndWindow(w, -1);
    if (w.requestedTopic != 0) {
        TopicLookupResult found = FindRequestedTopic(w.dialog, w.file, w.requestedTopic);
        if (found.status == TopicLookup::NotAccessible) return FailWindow(w, kCodeStartTopic);
        if (found.status == TopicLookup::Found) {
            w.selectedLink = found.position;
            w.selectedLine = found.position;
            // The first paint draws it.
            ShowDescription(w, false);
            return;
        }
    }
    ShowContents(w, false);
}

void Paint(HelpWindow &w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w.dialog, &ps);
    RECT overlap;
    if (IntersectRect(&overlap, &ps.paint, &w.logoBox)) DrawLogo(w, dc);
    uint16_t code = 0;
    // An ended window still completes the paint and draws the logo, but no longer draws a view,
    // which could fail again.
    if (!w.ended && IntersectRect(&overlap, &ps.paint, &w.textArea)) code = DrawView(w, dc);
    EndPaint(w.dialog, &ps);
    if (code) FailWindow(w, code);
}

bool InTextArea(const HelpWindow &w, LPARAM lParam, int *visibleLine) {
    POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
    if (!PtInRect(&w.textArea, p)) return false;
    *visibleLine = (p.y - w.textArea.top) / std::max(w.fonts.lineHeight, 1);
    return true;
}

// Works on lines of the whole view, also those off the page, for which lineTable has no entry.
bool IsLinkLine(const HelpWindow &w, int line) {
    if (line < 0) return false;
    switch (w.view) {
    case View::Contents: return line <= w.file.lastTopic();
    case View::Description: return w.shape.LinkAt(line) >= 0;
    case View::Index: return size_t(line) < w.indexLines.size() && !w.indexLines[size_t(line)].heading;
    case View::None: break;
    }
    return false;
}

int LineCount(const HelpWindow &w) {
    switch (w.view) {
    case View::Contents: return w.file.topicCount();
    case View::Description: return w.shape.lineCount();
    case View::Index: return int(w.indexLines.size());
    case View::None: break;
    }
    return 0;
}

// Scrolls so that `top` is the first line and clicks the line `line` then shows.
void ScrollToAndClick(HelpWindow &w, int top, int line) {
    w.topLine = std::clamp(top, 0, w.scrollEnd);
    SetScrollPos(GetDlgItem(w.dialog, kIdScrollBar), SB_CTL, w.topLine, true);
    // Drawn before the click, because ClickLine looks the link up in the table that the drawing
    // fills.
    if (uint16_t code = Redraw(w)) return FailWindow(w, code);
    ClickLine(w, line - w.topLine);
}

// Up (direction -1) or Down (+1) released: the selection moves to the nearest link line.
void MoveSelection(HelpWindow &w, int direction) {
    if (w.selectedLink == kNoLink) return;
    int page = w.Page();
    int v = w.selectedLine - w.topLine;
    if (direction < 0) {
        if (v < 0) return;  // the selection lies above the page
        // A selection below the page starts the search at the last visible line: v = 14 on a page
        // of 10 gives u = 9.
        for (int u = std::min(v, page) - 1; u >= 0; --u)
            if (w.lineTable[size_t(u)] != kNoLink) return ClickLine(w, u);
        // No link is left above on this page, so the search goes on through the lines scrolled
        // off; the one found becomes the top line.
        int line = w.topLine - 1;
        while (line >= 0 && !IsLinkLine(w, line)) --line;
        if (line < 0) return MessageBeep(0);  // at the first link already
        return ScrollToAndClick(w, line, line);
    }
    if (v >= page) return;  // the selection lies below the page
    // A selection above the page starts the search at the first visible line: v = -3 gives u = 0.
    for (int u = std::max(v, -1) + 1; u < page; ++u)
        if (w.lineTable[size_t(u)] != kNoLink) return ClickLine(w, u);
    int line = std::max(w.selectedLine, w.topLine + page - 1) + 1;
    int count = LineCount(w);
    while (line < count && !IsLinkLine(w, line)) ++line;
    if (line >= count) return MessageBeep(0);  // at the last link already
    ScrollToAndClick(w, line - page + 1, line);
}

// Runs the INFO or the Open dialog over the window. One that cannot even start is told by
// `unavailable` (the window then closes); one that starts tells its own failures.
int16_t RunSubDialog(HelpWindow &w, const char *name, DLGPROC procedure, uint16_t unavailable) {
    // A result of -1 can come from DialogBoxParam itself or from the dialog's own end; this flag
    // tells them apart.
    w.subDialogStarted = false;
    int16_t result = DialogBoxParam(Library().instance, name, w.dialog, procedure,
                                    reinterpret_cast<LPARAM>(&w));
    if (result == -1 && !w.subDialogStarted) ShowHelpErrorCode(w.dialog, unavailable);
    return result;
}

void Command(HelpWindow &w, uint16_t id, uint16_t notification) {
    LibraryState &lib = Library();
    switch (id) {
    case kIdContents:
        if (notification == BN_CLICKED) ShowContents(w, true);
        break;
    case kIdDescription:
        if (notification == BN_CLICKED) ShowDescription(w, true);
        break;
    case kIdIndex:
        if (notification == BN_CLICKED) ShowIndex(w);
        break;
    case kIdExit:
        if (notification == BN_CLICKED) ExitWindow(w);
        break;
    case kCmdInfo:
        if (RunSubDialog(w, "INFOBOX", VELHELPINFODLGPROC, kCodeInfoDialog) == -1) EndWindow(w, -1);
        break;
    case kCmdOpen: {
        int16_t opened;
        {
            HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
            opened = RunSubDialog(w, "OPENBOX", VELHELPOPENDLGPROC, kCodeOpenDialog);
            SetCursor(previous ? previous : LoadCursor(0, IDC_ARROW));
        }
        // 1 means another file has been loaded, so the remembered position no longer applies; -1
        // ends the window; other results leave the view as it was.
        if (opened == 1) {
            lib.rememberedTopic = 0;
            bool ask = w.askToRemain;
            w.askToRemain = false;  // the other file replaced the loaded one: nothing to ask
            ShowContents(w, true);
            w.askToRemain = ask;
        } else if (opened == -1) {
            EndWindow(w, -1);
        }
        break;
    }
    default:
        if (id >= kCmdFirstFile && id <= kCmdLastFile) {
            lib.rememberedTopic = 0;
            EndWindow(w, int16_t(id - 9));
        }
        break;
    }
}

}  // namespace

void EndWindow(HelpWindow &w, int16_t code) {
    // Set first, because EndDialog only marks the dialog for closing, and messages that still
    // arrive are checked against this flag.
    w.ended = true;
    EndDialog(w.dialog, code);
}

void Scroll(HelpWindow &w, uint16_t request, int position) {
    int page = w.Page();
    switch (request) {
    case SB_LINEUP:
        if (w.topLine <= 0) return MessageBeep(0);
        --w.topLine;
        break;
    case SB_LINEDOWN:
        if (w.topLine >= w.scrollEnd) return MessageBeep(0);
        ++w.topLine;
        break;
    case SB_PAGEUP:
        if (w.topLine <= 0) return MessageBeep(0);
        w.topLine = std::max(0, w.topLine - page);
        break;
    case SB_PAGEDOWN:
        if (w.topLine >= w.scrollEnd) return MessageBeep(0);
        w.topLine = std::min(w.scrollEnd, w.topLine + page);
        break;
    case SB_THUMBPOSITION: w.topLine = std::clamp(position, 0, w.scrollEnd); break;
    default: return;  // thumb tracking, top and bottom do nothing
    }
    SetScrollPos(GetDlgItem(w.dialog, kIdScrollBar), SB_CTL, w.topLine, true);
    if (uint16_t code = Redraw(w)) FailWindow(w, code);
}

}  // namespace help

using namespace help;

int16_t VELHELPDLGPROC(HWND dialog, uint16_t message, WPARAM wParam, LPARAM lParam) {
    HelpWindow *w = message == WM_INITDIALOG ? reinterpret_cast<HelpWindow *>(lParam) : WindowOf(dialog);
    if (!w) return 0;
    int line = 0;
    switch (message) {
    case WM_INITDIALOG:
        // Stored before Start, whose work sends this dialog further messages that look the window
        // up through it.
        SetWindowLong(dialog, DWL_USER, lParam);
        w->dialog = dialog;
        Start(*w);
        return 0;  // the view has put the focus where it belongs
    case WM_PAINT:
        Paint(*w);
        return 1;
    case WM_COMMAND:
        if (!w->ended) Command(*w, wParam, HIWORD(lParam));
        return 1;
    case WM_VSCROLL:
        if (!w->ended) Scroll(*w, wParam, int16_t(LOWORD(lParam)));
        return 1;
    case WM_LBUTTONDOWN:
        if (!w->ended && w->view != View::None && InTextArea(*w, lParam, &line)) ClickLine(*w, line);
        return 1;
    case WM_LBUTTONDBLCLK:
        // ShowDescription goes by selectedLink, not by `line`: the first press of the double click
        // came as WM_LBUTTONDOWN and did the selecting.
        if (!w->ended && w->view != View::None && InTextArea(*w, lParam, &line)) ShowDescription(*w, true);
        return 1;
    case WM_DESTROY:
        // The child buttons still exist at this point; they get their own procedure back before
        // the window goes.
        for (uint16_t id : kHookedButtons)
            if (HWND button = GetDlgItem(dialog, id); button && buttonProc) SubclassWindow(button, buttonProc);
        w->ReleaseBlock();
        return 0;
    default: return 0;
    }
}

LRESULT VELHELPDLGSUBCLASS(HWND control, uint16_t message, WPARAM wParam, LPARAM lParam) {
    HelpWindow *w = WindowOf(GetParent(control));
    if (w && !w->ended) {
        switch (message) {
        case WM_GETDLGCODE:
            // The arrows move the selection, not the focus.
            return CallWindowProc(buttonProc, control, message, wParam, lParam) | DLGC_WANTARROWS;
        case WM_KEYDOWN:
            // Page keys act on key down and so repeat while held; arrows act on release, one step
            // each. Returning 0 here keeps the key from the button's own procedure.
            if (wParam == VK_PRIOR) return Scroll(*w, SB_PAGEUP, 0), 0;
            if (wParam == VK_NEXT) return Scroll(*w, SB_PAGEDOWN, 0), 0;
            break;
        case WM_KEYUP:
            if (wParam == VK_UP || wParam == VK_LEFT) return MoveSelection(*w, -1), 0;
            if (wParam == VK_DOWN || wParam == VK_RIGHT) return MoveSelection(*w, +1), 0;
            break;
        default: break;
        }
    }
    return CallWindowProc(buttonProc, control, message, wParam, lParam);
}
