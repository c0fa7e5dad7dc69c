/*
 * Writes the text of a run to the stream the caller passes. Labels are padded to 25 columns so
 * that the values line up, and the font table stands between rules of 79 dashes. Write results are
 * not looked at here; main checks the stream once at the end.
 */
#include "macscan/report.h"

#include "macscan/command_tail.h"

namespace macscan {
namespace {

void PrintRule(std::FILE *out) {
    for (int i = 0; i < 79; ++i) std::fputc('-', out);
    std::fputc('\n', out);
}

}  // namespace

void PrintBanner(std::FILE *out) {
    std::fprintf(out, "%s - HP Macro Information Reporter (Version 1.10)\n", kProgramName);
    std::fprintf(out, "Reports the macro id, orientation, permanence, resolution and fonts of a PCL macro.\n");
    std::fprintf(out, "\n");
}

void PrintUsage(std::FILE *out) {
    // The %s needs a NUL-terminated string, so kDefaultExtension must stay a view that ends in
    // one.
    std::fprintf(out, "Proper use: %s macrofile{%s} [ENTER]\n", kProgramName, kDefaultExtension.data());
}

void PrintFileLine(std::FILE *out, const char *name) { std::fprintf(out, "%-25s%s\n", "File:", name); }

void PrintOpenError(std::FILE *out, const char *name) { std::fprintf(out, "Error opening %s\n", name); }

void PrintReport(std::FILE *out, const MacroState &macro, const FontList &fonts) {
    std::fprintf(out, "%-25s", "Macro ID#:");
    // The value -1 stands for "no id seen", so a macro that sets its id to -1 prints Unknown too.
    if (macro.macroId == kUnknownMacroId)
        std::fprintf(out, "%s\n", "Unknown");
    else
        std::fprintf(out, "%d\n", macro.macroId);
    std::fprintf(out, "%-25s%s\n", "Orientation:", macro.orientation != 0 ? "Landscape" : "Portrait");
    std::fprintf(out, "%-25s", "Permanent:");
    std::fprintf(out, "%s\n", macro.permanent ? "Yes" : "No");
    std::fprintf(out, "%-25s%d\n", "Resolution:", macro.resolution);
    std::fprintf(out, "%s\n", "Required Fonts:");
    PrintRule(out);
    // Font lines are printed as stored, so these column widths must agree with those
    // FormatFontLine uses.
    std::fprintf(out, "%-16s%-10s%-10s%-10s%-30s\n", "Typeface", "Style", "Weight", "Size", "Symbol Set");
    PrintRule(out);
    for (size_t i = 0; i < fonts.count(); ++i) std::fprintf(out, "%-75s\n", fonts.record(i).line);
    PrintRule(out);
    // The work area holds 99 font lines; saying so beats a list that looks complete.
    if (fonts.overflowed())
        std::fprintf(out, "More than %zu different fonts: only the first %zu are listed.\n", kMaxFonts, kMaxFonts);
}

}  // namespace macscan
