// The drawing passes of the three views, the selection and the logo.
#include <algorithm>
#include <cstdio>
#include <string>

#include "help/viewer/help_window.h"

using namespace plat;

namespace help {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kTitleColour = RGB(255, 0, 0);
constexpr COLORREF kHeadingColour = RGB(0, 0, 0);
constexpr int kDescriptionLinkIndent = 10;
constexpr int kIndexEntryIndent = 40;

// The area lines are drawn in: the text area narrowed by the margin on both sides.
struct Pass {
    HDC dc;
    HelpWindow &w;
    int left, right, top;
    int page;
};

// DrawText clips at the narrowed right edge whatever the indent, and DT_NOPREFIX keeps an
// ampersand from being taken as an underline mark.
void DrawLine(const Pass &p, int x, int y, int height, std::string_view text) {
    RECT r;
    SetRect(&r, x, y, p.right, y + height);
    std::string shown(text);
    // Control characters have no glyph of their own; they show as blanks.
    for (char &c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    DrawText(p.dc, shown.c_str(), int(shown.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

int LineY(const Pass &p, int visibleLine) { return p.top + visibleLine * p.w.fonts.lineHeight; }

uint16_t ContentsPass(const Pass &p) {
    HelpWindow &w = p.w;
    if (!SelectObject(p.dc, w.fonts.bold)) return kCodeContentsFont;
    SetTextColor(p.dc, kLinkColour);
    for (int v = 0; v < p.page; ++v) {
        int i = w.topLine + v;
        if (i > w.file.lastTopic()) break;
        HlxTopic topic;
        if (!w.file.CopyTopic(i, &topic)) return kCodeContentsTopic;
        std::string text(FieldText(topic.title));
        if (Library().pickMode) text += "     <" + std::to_string(topic.topicId.get()) + ">";
        DrawLine(p, p.left, LineY(p, v), w.fonts.lineHeight, text);
        w.lineTable[size_t(v)] = i;
    }
    if (w.autoSelect) {
        w.autoSelect = false;
        int remembered = Library().rememberedTopic;
        if (remembered >= 0 && remembered <= w.file.lastTopic()) {
            w.selectedLink = remembered;
            w.selectedLine = remembered;
            EnableWindow(GetDlgItem(w.dialog, kIdDescription), true);
        }
    }
    return 0;
}

// The list text of a link of the shown description, or of an index entry.
uint16_t LinkText(HelpWindow &w, uint16_t number, bool index, int *decoded, std::string *text) {
    if (w.foreign && !index) {
        int last = w.foreignHeader.lastTopic.get();
        // Without a cross-reference offset the header's count is disregarded and the file is taken
        // to have none.
        int refs = w.foreignHeader.crossRefOffset.get() ? w.foreignHeader.crossRefCount.get() : 0;
        DecodedLink link = DecodeLink(number, last, refs);
        bool isRef = number > 0xFF;
        if (link.kind == LinkKind::Broken) return isRef ? kCodeForeignCaptionRead : kCodeForeignTitleRead;
        *decoded = link.value;
        switch (ReadForeignLinkText(w.foreignPath, link.value, text)) {
        case ForeignStatus::Ok: return 0;
        case ForeignStatus::OpenFailed: return isRef ? kCodeForeignCaptionFile : kCodeForeignTitleFile;
        case ForeignStatus::HeaderRead: return kCodeForeignCaptionHeader;
        case ForeignStatus::RecordSeek:
        case ForeignStatus::TitleSeek: return isRef ? kCodeForeignCaptionSeek : kCodeForeignTitleSeek;
        default: return isRef ? kCodeForeignCaptionRead : kCodeForeignTitleRead;
        }
    }
    DecodedLink link = DecodeLink(number, w.file.lastTopic(), w.file.crossRefCount());
    uint16_t topicCode = index ? kCodeIndexTopic : kCodeDescriptionLinkTopic;
    uint16_t refCode = index ? kCodeIndexCrossRef : kCodeDescriptionCrossRef;
    if (link.kind == LinkKind::Broken) return number > 0xFF ? refCode : topicCode;
    *decoded = link.value;
    if (link.kind == LinkKind::Topic) {
        HlxTopic topic;
        if (!w.file.CopyTopic(link.value, &topic)) return topicCode;
        *text = std::string(FieldText(topic.title));
    } else {
        HlxCrossRef ref;
        if (!w.file.CopyCrossRef(link.crossRef(), &ref)) return refCode;
        *text = std::string(FieldText(ref.caption));
    }
    return 0;
}

uint16_t DescriptionPass(const Pass &p) {
    HelpWindow &w = p.w;
    const int lh = w.fonts.lineHeight, th = w.fonts.textHeight;
    const int shift = w.topLine * lh;
    const int bottom = p.top + p.page * lh;
    if (w.topLine == 0) {
        if (!SelectObject(p.dc, w.fonts.bold)) return kCodeDescriptionTitleFont;
        SetTextColor(p.dc, kTitleColour);
        DrawLine(p, p.left, p.top, lh, FieldText(w.current.title));
    }
    if (!SelectObject(p.dc, w.fonts.normal)) return kCodeDescriptionTextFont;
    SetTextColor(p.dc, GetSysColor(COLOR_WINDOWTEXT));
    // Only whole lines of the text are drawn, from the first that lies wholly in the area.
    for (size_t k = 0; k < w.wrapped.size(); ++k) {
        // Text lines have their own height and start below the title's column line. With
        // lineHeight 20, textHeight 16 and topLine 2, shift is 40: k = 0 and 1 give top - 20 and
        // top - 4 and are skipped, k = 2 gives top + 12 and is the first drawn.
        int y = p.top + lh + int(k) * th - shift;
        if (y < p.top) continue;
        if (y + th > bottom) break;
        DrawLine(p, p.left, y, th, w.wrapped[k]);
    }
    if (!SelectObject(p.dc, w.fonts.bold)) return kCodeDescriptionLinkFont;
    SetTextColor(p.dc, kLinkColour);
    for (int v = 0; v < p.page; ++v) {
        int j = w.shape.LinkAt(w.topLine + v);
        if (j < 0) continue;
        int decoded = kNoLink;
        std::string text;
        if (uint16_t code = LinkText(w, w.description.links[size_t(j)], false, &decoded, &text))
            return code;
        DrawLine(p, p.left + kDescriptionLinkIndent, LineY(p, v), lh, text);
        w.lineTable[size_t(v)] = decoded;
    }
    return 0;
}

uint16_t IndexPass(const Pass &p) {
    HelpWindow &w = p.w;
    for (int v = 0; v < p.page; ++v) {
        size_t at = size_t(w.topLine + v);
        if (at >= w.indexLines.size()) break;
        const IndexLine &line = w.indexLines[at];
        // A heading leaves its table entry at kNoLink, so clicks and arrow keys pass over it.
        if (line.heading) {
            if (!SelectObject(p.dc, w.fonts.italic)) return kCodeIndexFont;
            SetTextColor(p.dc, kHeadingColour);
            DrawLine(p, p.left, LineY(p, v), w.fonts.lineHeight, line.text);
            continue;
        }
        int decoded = kNoLink;
        std::string text;
        if (uint16_t code = LinkText(w, line.link, true, &decoded, &text)) return code;
        if (!SelectObject(p.dc, w.fonts.bold)) return kCodeIndexEntryFont;
        SetTextColor(p.dc, kLinkColour);
        DrawLine(p, p.left + kIndexEntryIndent, LineY(p, v), w.fonts.lineHeight, text);
        w.lineTable[size_t(v)] = decoded;
    }
    return 0;
}

// The view's first link line: the first link entry, or the first index entry.
int FirstLinkLine(const HelpWindow &w) {
    if (w.view == View::Description) return w.shape.linkCount > 0 ? w.shape.firstLinkLine() : -1;
    for (size_t i = 0; i < w.indexLines.size(); ++i)
        if (!w.indexLines[i].heading) return int(i);
    return -1;
}

RECT SelectionRect(const HelpWindow &w, int v) {
    RECT r;
    int y = w.textArea.top + v * w.fonts.lineHeight;
    // The frame of the text area stays as it is.
    SetRect(&r, w.textArea.left + 1, y, w.textArea.right - 1, y + w.fonts.lineHeight);
    return r;
}

}  // namespace

// Rounds down, so a partly visible line does not count: 205 pixels at 20 a line give 10. The upper
// bound keeps visible lines inside lineTable.
int HelpWindow::Page() const {
    int height = textArea.bottom - textArea.top;
    return std::clamp(height / std::max(fonts.lineHeight, 1), 0, kLineTableSize);
}

// Inverting the same rectangle twice restores it, so this both marks and unmarks. Unmarking needs
// selectedLine and topLine still as they were when the line was marked.
void InvertSelection(HelpWindow &w, HDC dc) {
    if (w.selectedLink == kNoLink) return;
    int v = w.selectedLine - w.topLine;
    if (v < 0 || v >= w.Page()) return;  // only when it lies wholly on the page
    RECT r = SelectionRect(w, v);
    InvertRect(dc, &r);
}

// Unmarks the old line before the selection changes, or it would stay inverted. `v` counts from
// the top of the page; out of range or on a line without a link it leaves the selection as it is.
void ClickLine(HelpWindow &w, int v) {
    if (v < 0 || v >= w.Page() || w.lineTable[size_t(v)] == kNoLink) return;
    HDC dc = GetDC(w.dialog);
    InvertSelection(w, dc);
    w.selectedLine = w.topLine + v;
    w.selectedLink = w.lineTable[size_t(v)];
    InvertSelection(w, dc);
    ReleaseDC(w.dialog, dc);
    EnableWindow(GetDlgItem(w.dialog, kIdDescription), true);
}

uint16_t DrawView(HelpWindow &w, HDC dc) {
    if (w.view == View::None) return kCodeNoView;
    int saved = SaveDC(dc);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, w.textArea.left, w.textArea.top, w.textArea.right, w.textArea.bottom);
    // The passes write only the lines that hold links, so entries of the previous drawing must go
    // first.
    w.lineTable.fill(kNoLink);
    SetBkMode(dc, TRANSPARENT);
    Pass pass{dc, w, w.textArea.left + w.fonts.margin, w.textArea.right - w.fonts.margin,
              w.textArea.top, w.Page()};
    uint16_t code = 0;
    switch (w.view) {
    case View::Contents: code = ContentsPass(pass); break;
    case View::Description: code = DescriptionPass(pass); break;
    case View::Index: code = IndexPass(pass); break;
    case View::None: break;
    }
    // Restored before the code is looked at, so that a failed pass leaves none of the window's
    // fonts selected in the DC.
    RestoreDC(dc, saved);
    if (code) return code;
    if (w.selectedLink != kNoLink) {
        InvertSelection(w, dc);
    } else if (w.view != View::Contents) {
        // Nothing selected yet: the first link line, when it was drawn.
        int first = FirstLinkLine(w);
        // When the first link is scrolled off the page, ClickLine refuses the number and nothing
        // is selected until a redraw shows that line.
        if (first >= 0) ClickLine(w, first - w.topLine);
    }
    return 0;
}

// Draws at once instead of waiting for a paint message, so lineTable is up to date when this
// returns without a failure.
uint16_t Redraw(HelpWindow &w) {
    HDC dc = GetDC(w.dialog);
    uint16_t code = DrawView(w, dc);
    ReleaseDC(w.dialog, dc);
    return code;
}

void DrawLogo(HelpWindow &w, HDC dc) {
    RECT box = w.logoBox;
    FillRect(dc, &box, GetStockObject(BLACK_BRUSH));
    HFONT font = CreateFont((box.bottom - box.top) / 2, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0,
                            0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
    int saved = SaveDC(dc);
    if (font) SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawText(dc, "OBW", 3, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Two pixels less on the right and bottom move the centre one pixel left and up, so the white
    // text drawn first shows at the right and lower edges of the red.
    box.right -= 2;
    box.bottom -= 2;
    SetTextColor(dc, RGB(255, 0, 0));
    DrawText(dc, "OBW", 3, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
    // Deleted only after RestoreDC has taken it out of the DC.
    if (font) DeleteObject(font);
}

uint16_t MeasureLineMetrics(HelpWindow &w) {
    HDC dc = GetDC(w.dialog);
    int saved = SaveDC(dc);
    uint16_t code = 0;
    TEXTMETRIC tm{};
    if (!SelectObject(dc, w.fonts.bold)) {
        code = kCodeMetricsFont;
    } else if (!GetTextMetrics(dc, &tm)) {
        code = kCodeMetricsRead;
    } else {
        // The bold font sets the column's line height and the margin, the normal font the height
        // of wrapped text. The height is kept at 1 or more because lines are counted by dividing
        // by it.
        w.fonts.lineHeight = std::max<int>(tm.tmHeight, 1);
        w.fonts.margin = tm.tmAveCharWidth;
        if (SelectObject(dc, w.fonts.normal) && GetTextMetrics(dc, &tm))
            w.fonts.textHeight = std::max<int>(tm.tmHeight, 1);
        else
            code = kCodeMetricsRead;
    }
    RestoreDC(dc, saved);
    ReleaseDC(w.dialog, dc);
    return code;
}

WindowFonts::~WindowFonts() {
    for (HFONT f : {bold, normal, italic})
        if (f) DeleteObject(f);
}

}  // namespace help
