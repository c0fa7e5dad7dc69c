#include "help/viewer/view_lines.h"

#include <algorithm>

namespace help {
namespace {

// Cuts one paragraph (no line ends inside) into lines that fit.
void WrapParagraph(std::string_view p, int width, const MeasureText &measure,
                   std::vector<std::string_view> *lines) {
    if (p.empty()) {
        lines->push_back(p);
        return;
    }
    size_t pos = 0;
    while (pos < p.size()) {
        size_t fit = pos;  // end of the words that fit so far
        size_t i = pos;
        while (i < p.size()) {
            size_t j = i;
            while (j < p.size() && p[j] == ' ') ++j;
            while (j < p.size() && p[j] != ' ') ++j;
            if (measure(p.substr(pos, j - pos)) > width) break;
            fit = j;
            i = j;
        }
        if (fit == pos) {
            // Not even the first word fits: break it where it stops fitting.
            fit = pos + 1;
            while (fit < p.size() && p[fit] != ' ' && measure(p.substr(pos, fit + 1 - pos)) <= width)
                ++fit;
        }
        lines->push_back(p.substr(pos, fit - pos));
        pos = fit;
        while (pos < p.size() && p[pos] == ' ') ++pos;  // blanks at a break are not shown
    }
}

}  // namespace

std::vector<std::string_view> WrapDescription(std::string_view text, int width,
                                              const MeasureText &measure) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view paragraph = text.substr(0, end);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        WrapParagraph(paragraph, width, measure, &lines);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<IndexLine> IndexLines(const std::vector<IndexGroup> &groups) {
    std::vector<IndexLine> lines;
    for (const IndexGroup &g : groups) {
        lines.push_back({true, g.heading, 0});
        for (uint16_t link : g.links) lines.push_back({false, {}, link});
    }
    return lines;
}

DescriptionShape ShapeDescription(int wrapped, int textHeight, int lineHeight, int linkCount) {
    DescriptionShape shape;
    int64_t pixels = int64_t(wrapped) * std::max(textHeight, 0);
    int64_t step = std::max(lineHeight, 1);
    // Rounded up, so that a link line never lies over the text's last line.
    shape.textLines = int((pixels + step - 1) / step);
    shape.linkCount = linkCount;
    return shape;
}

int DescriptionScrollEnd(int wrapped, int linkCount, int areaHeight, int textHeight) {
    int areaLines = areaHeight / std::max(textHeight, 1);
    return ScrollEnd(wrapped + linkCount + 1, areaLines);
}

}  // namespace help
