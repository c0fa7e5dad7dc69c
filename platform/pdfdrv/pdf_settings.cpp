// The PDF driver's settings in WIN.INI and the paper sizes.
#include <cmath>
#include <string>

#include "pdf_device.h"
#include "platform/profile.h"

namespace velpdf {
namespace {

bool EqualNoCase(const std::string &a, const char *b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return i == a.size() && !b[i];
}

}  // namespace

PdfSettings ReadSettings() {
    PdfSettings settings;
    if (EqualNoCase(plat::ProfileString("VelPdf", "Paper"), "Letter")) settings.paper = Paper::Letter;
    // Anything but a whole number in range keeps the default, rather than a page of no pixels.
    std::string dpi = plat::ProfileString("VelPdf", "Resolution");
    if (!dpi.empty() && dpi.size() <= 4 && dpi.find_first_not_of("0123456789") == std::string::npos) {
        int value = std::stoi(dpi);
        if (value >= kMinDpi && value <= kMaxDpi) settings.dpi = static_cast<int16_t>(value);
    }
    return settings;
}

bool WriteSettings(const PdfSettings &settings) {
    return plat::WriteProfileString("VelPdf", "Paper", settings.paper == Paper::Letter ? "Letter" : "A4") &&
           plat::WriteProfileString("VelPdf", "Resolution", std::to_string(settings.dpi).c_str());
}

// A4 is 210 x 297 mm, Letter 8.5 x 11 inches.
double PaperWidthPoints(Paper paper) { return paper == Paper::Letter ? 612.0 : 210 / 25.4 * 72; }
double PaperHeightPoints(Paper paper) { return paper == Paper::Letter ? 792.0 : 297 / 25.4 * 72; }
int16_t PaperWidthMm(Paper paper) { return paper == Paper::Letter ? 216 : 210; }
int16_t PaperHeightMm(Paper paper) { return paper == Paper::Letter ? 279 : 297; }

int16_t PageWidth(const PdfSettings &s) {
    return static_cast<int16_t>(std::lround(PaperWidthPoints(s.paper) / 72 * s.dpi));
}
int16_t PageHeight(const PdfSettings &s) {
    return static_cast<int16_t>(std::lround(PaperHeightPoints(s.paper) / 72 * s.dpi));
}

}  // namespace velpdf
