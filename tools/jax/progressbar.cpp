/*
 * Redraws a single line of standard error in place while an engine command runs. The engine calls
 * the two static hooks with the bar as context; Progress leaves the cursor on its unfinished line
 * and sets drawn_, and Finish ends that line so that later text starts on a fresh one.
 */
#include "progressbar.h"

#include <cstdio>
#include <string>

namespace jaxtool {

namespace {
constexpr int kWidth = 40;
}

void ProgressBar::Progress(void *context, int32_t done, int32_t total) {
    auto *bar = static_cast<ProgressBar *>(context);
    if (!bar->enabled_ || total <= 0) return;
    // Widened first, because done * 100 leaves the 32-bit range above about 21 million.
    int percent = static_cast<int>(int64_t(done) * 100 / total);
    if (percent == bar->lastPercent_) return;  // redraw only when the bar moves
    bar->lastPercent_ = percent;
    int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%% %d/%d", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, ' ').c_str(), percent, done, total);
    bar->drawn_ = true;
}

void ProgressBar::Status(void *context, const char *text) {
    auto *bar = static_cast<ProgressBar *>(context);
    if (!bar->enabled_) return;
    bar->Finish();
    // The engine's completion texts come wrapped in line ends; the bar shows the words alone.
    std::string words(text);
    while (!words.empty() && words.front() == '\n') words.erase(words.begin());
    while (!words.empty() && words.back() == '\n') words.pop_back();
    std::fprintf(stderr, "%s\n", words.c_str());
}

void ProgressBar::Finish() {
    if (drawn_) std::fputc('\n', stderr);
    drawn_ = false;
    // No percentage equals -1, so the next command's first call draws even at 0%.
    lastPercent_ = -1;
}

}  // namespace jaxtool
