#include <cstdio>
#include <string>

#include "catalogue/errorbox/errorbox.h"

using namespace plat;

namespace errorbox {
namespace {

ErrorBoxSettings gSettings;
std::string gRecordedPath;
bool gPathRecorded = false;
int16_t gAnswer = 0;

// The host offers to show engine codes as its own messages.
constexpr const char *kHostModule = "VELHOST";
constexpr uint16_t kHostMessageOrdinal = 80;
constexpr uint16_t kHostMessageBase = 23000;
constexpr uint16_t kHostMessageTitle = 22040;
constexpr uint16_t kHostMessageFlags = 16;
// Engine codes are shown above the library's own codes.
constexpr uint16_t kEngineCodeBase = 0x4000;
// A DOS error text is at most 44 characters.
constexpr int kDosTextSize = 45;

using HostMessageProc = int16_t (*)(HWND, uint16_t, uint16_t, uint16_t, int32_t);

const char *SeverityCaption(int16_t severity) {
    return severity == 1 ? gSettings.errorCaption : gSettings.messageCaption;
}

// Ordinal 80 of the host: nonzero when the host has shown a message for the engine code. A host
// that cannot be loaded, or has no such service, declines.
bool HostShowsEngineCode(HWND window, uint16_t code) {
    HINSTANCE host = LoadModule(kHostModule);
    if (host < 32) return false;
    auto show = reinterpret_cast<HostMessageProc>(GetModuleProcByOrdinal(host, kHostMessageOrdinal));
    bool shown = show != nullptr &&
                 show(window, static_cast<uint16_t>(code + kHostMessageBase), kHostMessageTitle, kHostMessageFlags, 0) != 0;
    FreeModule(host);
    return shown;
}

// "ERROR CODE = 30d2  Need Help?" with Yes and No; Yes opens the library's help.
void AskHelpForCode(HWND window, unsigned shownCode, int16_t severity) {
    char text[48];
    std::snprintf(text, sizeof text, "ERROR CODE = %x  Need Help?", shownCode);
    gAnswer = MessageBox(window, text, SeverityCaption(severity), kMbYesNo | kMbIconStop);
    if (gAnswer == kIdYes) ShowHelp(window, 0, gSettings.helpTopic, gSettings.helpFile);
}

void ShowDosError(HWND window, uint16_t number, int16_t severity) {
    char text[kDosTextSize] = {};
    if (gSettings.strings == 0 || LoadString(gSettings.strings, number, text, sizeof text) == 0)
        std::snprintf(text, sizeof text, "DOS error number: %x", unsigned(number));
    const char *caption = gPathRecorded ? gRecordedPath.c_str() : SeverityCaption(severity);
    MessageBox(window, text, caption, kMbOk | kMbIconStop);
}

}  // namespace

void SetErrorBoxSettings(const ErrorBoxSettings &settings) { gSettings = settings; }

const ErrorBoxSettings &CurrentErrorBoxSettings() { return gSettings; }

void RecordErrorPath(const char *path) {
    gPathRecorded = path != nullptr;
    gRecordedPath = path ? path : "";
}

int16_t ErrorBoxAnswer() { return gAnswer; }

void ShowCatalogueError(HWND window, uint16_t code, int16_t kind, int16_t severity, int16_t close) {
    MessageBeep(0);
    switch (kind) {
    case kFailureCode: AskHelpForCode(window, code, severity); break;
    case kEngineCode:
        // A host that showed the code has said everything; the table is still closed as asked.
        if (!HostShowsEngineCode(window, code)) AskHelpForCode(window, unsigned(code) + kEngineCodeBase, severity);
        break;
    case kDosError: ShowDosError(window, code, severity); break;
    default:
        MessageBox(window, "Unknown Error", gSettings.errorCaption, kMbOk);
        return;
    }
    if (close == 1 && gSettings.closeTable) gSettings.closeTable();
}

}  // namespace errorbox
