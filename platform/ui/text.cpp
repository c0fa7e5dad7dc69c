// Text: metrics, output and drawing in a rectangle with word breaks and "&" prefixes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/gdi_internal.h"

namespace plat::ui {
namespace {

// Measures text and draws it through cairo in the font of a device context. DrawText expands tabs,
// lets Layout split the text into raw lines, turns each into a Line without prefixes, and then
// either reports the size or draws line by line with ShowText. TextOut goes straight to ShowText
// with the text as given. ShowText needs the cairo context that BeginDraw gives, so its callers
// bracket it with BeginDraw and EndDraw.
struct Line {
    std::string text;       // prefixes removed
    int underline = -1;     // the character after a single "&"
};

// Removes "&" prefixes: "&x" marks x, "&&" is one ampersand.
Line StripLine(const std::string &raw, bool prefixes) {
    // "&Save && E&xit" becomes "Save & Exit" with underline 0: the first single "&" sets the mark,
    // and later ones are removed without moving it.
    Line line;
    if (!prefixes) {
        line.text = raw;
        return line;
    }
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&' && i + 1 < raw.size()) {
            // The marked character is appended just below, so its index is the length of the text
            // so far.
            if (raw[i + 1] != '&' && line.underline < 0) line.underline = static_cast<int>(line.text.size());
            ++i;
        } else if (raw[i] == '&') {
            // A lone "&" at the very end marks nothing and is dropped.
            continue;
        }
        line.text += raw[i];
    }
    return line;
}

// A tab becomes the blanks that reach the next stop of eight average character widths from the
// line's start (the stops a list box has by default, so headings line up with list columns);
// the last blank is added when it comes nearer the stop than it stays short.
std::string ExpandTabs(FontData &font, const std::string &text, bool prefixes) {
    // At least 1 average width, so the division by stop below cannot be by zero.
    const int stop = 8 * std::max(1, font.averageWidth);
    const int space = std::max(1, TextWidth(font, " "));
    std::string out;
    size_t lineStart = 0;
    for (char c : text) {
        if (c != '\t') {
            out += c;
            if (c == '\n') lineStart = out.size();
            continue;
        }
        const int next = (TextWidth(font, StripLine(out.substr(lineStart), prefixes).text) / stop + 1) * stop;
        // At least one blank is added, even right before a stop. With blanks 4 wide, a line of 50
        // aiming at 96 ends at 94, as 94 + 2 is no longer below 96.
        do out += ' ';
        while (TextWidth(font, StripLine(out.substr(lineStart), prefixes).text) + space / 2 < next);
    }
    return out;
}

// Splits at line ends and, with a width, between words (a word longer than the width stays whole
// on its own line, cut only where it must be).
std::vector<std::string> Layout(FontData &font, const std::string &text, int width, bool wrap,
                                bool single) {
    std::vector<std::string> lines;
    std::vector<std::string> paragraphs;
    if (single) {
        std::string flat;
        // Each line end character becomes its own blank, so "\r\n" gives two.
        for (char c : text) flat += (c == '\r' || c == '\n') ? ' ' : c;
        paragraphs.push_back(flat);
    } else {
        std::string current;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                paragraphs.push_back(current);
                current.clear();
                // "\r\n" is one line end; without this step it would leave an empty paragraph
                // between two lines.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                current += text[i];
            }
        }
        // Pushed even when empty: empty text still gives one line, and text that ends in a line
        // end gives a last empty one.
        paragraphs.push_back(current);
    }
    for (const std::string &p : paragraphs) {
        if (!wrap || single) {
            lines.push_back(p);
            continue;
        }
        // The blanks before a line's first word and between its words stay as typed (two blanks
        // after a full stop show as two); those where a line breaks and at the end are dropped.
        std::string line, gap;
        size_t i = 0;
        bool any = false, started = false;
        while (i < p.size() && p[i] == ' ') gap += p[i++];
        while (i < p.size()) {
            size_t wordEnd = i;
            while (wordEnd < p.size() && p[wordEnd] != ' ') ++wordEnd;
            std::string word = p.substr(i, wordEnd - i);
            std::string candidate = line + gap + word;
            // The first word is taken without a check, so a word that is too wide does not leave
            // an empty line before it. With characters 10 wide and a width of 50, "aa bb cc" gives
            // "aa bb" (50 fits) and then "cc".
            if (!started || TextWidth(font, StripLine(candidate, true).text) <= width) {
                line = candidate;
            } else {
                lines.push_back(line);
                any = true;
                line = word;
            }
            started = true;
            i = wordEnd;
            gap.clear();
            while (i < p.size() && p[i] == ' ') gap += p[i++];
        }
        // A paragraph that is empty or all blanks still takes up a line.
        if (!line.empty() || !any) lines.push_back(line);
    }
    return lines;
}

void ShowText(DeviceContext &dc, cairo_t *cr, int x, int y, const Line &line) {
    FontData &font = FontOf(dc);
    int width = TextWidth(font, line.text);
    // The background goes down before the glyphs, which it would otherwise cover.
    if (dc.state.bkMode == OPAQUE) {
        SetSourceColour(cr, dc.state.background);
        cairo_rectangle(cr, x, y, width, font.height);
        cairo_fill(cr);
    }
    SetSourceColour(cr, dc.state.text);
    cairo_set_scaled_font(cr, font.scaled);
    // y is the top of the line, while cairo places glyphs by their baseline.
    cairo_move_to(cr, x, y + font.ascent);
    cairo_show_text(cr, ToUtf8(line.text).c_str());
    bool underline = font.logical.lfUnderline;
    auto rule = [&](int x0, int x1) {
        cairo_rectangle(cr, x0, y + font.ascent + 1, std::max(1, x1 - x0), 1);
        cairo_fill(cr);
    };
    if (underline) rule(x, x + width);
    if (line.underline >= 0 && line.underline < static_cast<int>(line.text.size())) {
        // The mark runs between the widths of the text before and after adding the character, so
        // it follows the font's own spacing.
        int x0 = x + TextWidth(font, line.text.substr(0, line.underline));
        int x1 = x + TextWidth(font, line.text.substr(0, line.underline + 1));
        rule(x0, x1);
    }
    if (font.logical.lfStrikeOut) {
        cairo_rectangle(cr, x, y + font.ascent / 2 + 1, width, 1);
        cairo_fill(cr);
    }
}

}  // namespace
}  // namespace plat::ui

namespace plat {
using namespace ui;

bool GetTextMetrics(HDC dc, TEXTMETRIC *metrics) {
    DeviceContext *d = FindDc(dc);
    if (!d || !metrics) return false;
    FontData &f = FontOf(*d);
    TEXTMETRIC tm{};
    tm.tmHeight = static_cast<int16_t>(f.height);
    tm.tmAscent = static_cast<int16_t>(f.ascent);
    tm.tmDescent = static_cast<int16_t>(f.descent);
    tm.tmInternalLeading = static_cast<int16_t>(f.internalLeading);
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = static_cast<int16_t>(f.averageWidth);
    tm.tmMaxCharWidth = static_cast<int16_t>(f.maxWidth);
    // The font is held as bold or not, so other requested weights are reported as one of these
    // two.
    tm.tmWeight = static_cast<int16_t>(f.weight == CAIRO_FONT_WEIGHT_BOLD ? FW_BOLD : FW_NORMAL);
    tm.tmItalic = f.logical.lfItalic;
    tm.tmUnderlined = f.logical.lfUnderline;
    tm.tmStruckOut = f.logical.lfStrikeOut;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    // As the original reported it: the low bit set means a variable pitch.
    tm.tmPitchAndFamily = static_cast<uint8_t>((f.logical.lfPitchAndFamily & 0xF0) | (f.fixedPitch ? 0 : 1));
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    *metrics = tm;
    return true;
}

uint32_t GetTextExtent(HDC dc, const char *text, int count) {
    DeviceContext *d = FindDc(dc);
    if (!d || !text) return 0;
    // A negative count means the text ends at its NUL.
    std::string s(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    FontData &f = FontOf(*d);
    // Width in the low word, height in the high word: 100 by 16 gives 0x00100064.
    return static_cast<uint32_t>(TextWidth(f, s)) | (static_cast<uint32_t>(f.height) << 16);
}

bool TextOut(HDC dc, int x, int y, const char *text, int count) {
    DeviceContext *d = FindDc(dc);
    if (!d || !text) return false;
    std::string s(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    cairo_t *cr = BeginDraw(*d);
    if (!cr) return false;
    // An underline of -1 means no mark; "&" is drawn as an ordinary character here.
    ShowText(*d, cr, x, y, Line{s, -1});
    EndDraw(*d, cr);
    return true;
}

int DrawText(HDC dc, const char *text, int count, RECT *rect, uint16_t format) {
    DeviceContext *d = FindDc(dc);
    if (!d || !text || !rect) return 0;
    std::string s(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    FontData &f = FontOf(*d);
    // Must come before Layout, so that line breaks and widths count the blanks that replace the
    // tabs.
    if (format & DT_EXPANDTABS) s = ExpandTabs(f, s, !(format & DT_NOPREFIX));
    bool single = format & DT_SINGLELINE;
    bool prefixes = !(format & DT_NOPREFIX);
    int width = rect->right - rect->left;
    std::vector<std::string> raw = Layout(f, s, width, format & DT_WORDBREAK, single);
    std::vector<Line> lines;
    int widest = 0;
    for (const std::string &r : raw) {
        lines.push_back(StripLine(r, prefixes));
        widest = std::max(widest, TextWidth(f, lines.back().text));
    }
    int height = static_cast<int>(lines.size()) * f.height;
    if (format & DT_CALCRECT) {
        rect->bottom = static_cast<int16_t>(rect->top + height);
        // Wrapped text of several lines keeps the caller's width, which decided the breaks;
        // otherwise the right edge moves to the widest line.
        if (!(format & DT_WORDBREAK) || lines.size() == 1)
            rect->right = static_cast<int16_t>(rect->left + widest);
        return height;
    }
    int y = rect->top;
    // Vertical placement applies to single-line text only. From top 10 to bottom 40 with a font
    // height of 16, y is 10 + 14 / 2 = 17.
    if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - f.height) / 2;
    else if (single && (format & DT_BOTTOM)) y = rect->bottom - f.height;
    cairo_t *cr = BeginDraw(*d);
    if (!cr) return 0;
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, rect->left, rect->top, width, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    for (const Line &line : lines) {
        int w = TextWidth(f, line.text);
        int x = rect->left;
        // A line of 60 in a width of 100 starts 20 in; one of 120 starts 10 left of the rectangle
        // and overhangs both sides equally.
        if (format & DT_CENTER) x = rect->left + (width - w) / 2;
        else if (format & DT_RIGHT) x = rect->right - w;
        ShowText(*d, cr, x, y, line);
        y += f.height;
    }
    EndDraw(*d, cr);
    // The height of all lines, including any that the rectangle cuts off.
    return height;
}

}  // namespace plat
