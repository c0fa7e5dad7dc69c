// The lines of the three views, worked out from a loaded file and a parsed block without any
// drawing, so that the window, its keyboard and its scrolling agree on which line is what.
//
//   Contents     line i is topic i (0 .. lastTopic), a link to it.
//   Description  a column: line 0 the topic's title; then the wrapped description text, which
//                takes ceil(text height / line height) lines; then one line per link entry.
//   Index        each group: its heading (no link), then its entries (links).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "help/help_blocks.h"

namespace help {

// The width in pixels of a piece of text in the font in use.
using MeasureText = std::function<int(std::string_view)>;

// Lays the description text out in `width` pixels: paragraphs end at CR LF (a lone LF ends one
// too); a paragraph breaks after the last blank that lets its line fit, and a word wider than the
// whole width is broken where it stops fitting. Every line holds at least one character, so the
// layout always ends. Blank lines stay as empty lines.
std::vector<std::string_view> WrapDescription(std::string_view text, int width,
                                              const MeasureText &measure);

// One line of the Index view.
struct IndexLine {
    bool heading = false;
    std::string_view text;  // the heading's text
    uint16_t link = 0;      // the entry's stored link number
};
std::vector<IndexLine> IndexLines(const std::vector<IndexGroup> &groups);

// The shape of a Description column.
struct DescriptionShape {
    int textLines = 0;  // column lines the text takes, in line heights
    int linkCount = 0;
    int firstLinkLine() const { return 1 + textLines; }
    int lineCount() const { return 1 + textLines + linkCount; }
    // The link entry shown on column line `line`, or -1 for the title and the text.
    int LinkAt(int line) const {
        int j = line - firstLinkLine();
        return j >= 0 && j < linkCount ? j : -1;
    }
};
// `wrapped` text lines of `textHeight` pixels each, in a column of `lineHeight` pixel lines.
DescriptionShape ShapeDescription(int wrapped, int textHeight, int lineHeight, int linkCount);

// The last top line of a view: 0 .. max(0, lines - page).
inline int ScrollEnd(int lines, int page) { return lines > page ? lines - page : 0; }

// The Description's scroll end, counted in the text font's height: wrapped text lines, the
// links and the title against the lines of that height the area holds.
int DescriptionScrollEnd(int wrapped, int linkCount, int areaHeight, int textHeight);

}  // namespace help
