// VELHOST, the host's services a library imports by ordinal: picture drawing, the file dialog,
// the message and image services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>

#include "host/services/host_services.h"
#include "host_test_support.h"
#include "platform/platform.h"

using namespace plat;

namespace {

using DrawPicture = int16_t (*)(HWND, HDC, uint16_t, uint16_t, const char *, const int16_t *);
using FileDialog = int16_t (*)(HWND, HINSTANCE, uint16_t, velhost::IconFileRequest *);
using Images = int16_t (*)(uint16_t, uint16_t, uint16_t, const void *);
using Message = int16_t (*)(HWND, uint16_t, uint16_t, uint16_t, int32_t);

// A 2 x 2 picture, 24 bits: top row red, green; bottom row blue, white (stored bottom row first).
void WriteBmp(const std::string &path) {
    const uint8_t rows[2][8] = {{255, 0, 0, 255, 255, 255, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}};
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    header[26] = 1;
    header[28] = 24;
    put32(34, 16);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(header), 54);
    out.write(reinterpret_cast<const char *>(rows), 16);
}

class HostServices : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowing();
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        module = LoadModule("VELHOST");
        ASSERT_GE(module, 32) << "VELHOST not found on VEL_PATH";
    }
    void TearDown() override {
        SetInputProvider(nullptr);
        ResetWindowing();
        FreeModule(module);
    }
    void Play(std::vector<std::function<void()>> steps) {
        steps_.assign(steps.begin(), steps.end());
        SetInputProvider([this] {
            if (steps_.empty()) return false;
            auto step = steps_.front();
            steps_.pop_front();
            step();
            return true;
        });
    }
    hosttest::TempDir dir;
    HINSTANCE module = 0;
    std::deque<std::function<void()>> steps_;
};

TEST_F(HostServices, EveryOrdinalIsThere) {
    for (uint16_t ordinal : {48, 52, 80, 90}) EXPECT_NE(GetModuleProcByOrdinal(module, ordinal), nullptr) << ordinal;
    auto images = reinterpret_cast<Images>(GetModuleProcByOrdinal(module, 52));
    uint8_t block[182] = {};
    EXPECT_EQ(images(1, 0x100, module, block), 1);
    auto message = reinterpret_cast<Message>(GetModuleProcByOrdinal(module, 80));
    EXPECT_EQ(message(0, 23000 + 0x12, 22040, 16, 0), 0);  // declined: the caller shows its own box
}

TEST_F(HostServices, APictureFileIsDrawnScaledIntoTheBox) {
    WriteBmp(dir.path() + "/LOGO.BMP");
    HWND box = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 100, 100, 40, 40, 0, 0, 0, 0);
    PumpPendingMessages();
    auto draw = reinterpret_cast<DrawPicture>(GetModuleProcByOrdinal(module, 90));
    HDC dc = GetDC(box);
    int16_t place[4] = {0, 0, 20, 20};
    ASSERT_EQ(draw(box, dc, 768, 20, "logo.bmp", place), 1);  // found without regard to case
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 17, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 2, 17), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 17, 17), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(255, 255, 255));  // outside the place: as it was
    EXPECT_EQ(draw(box, dc, 768, 20, "MISSING.BMP", place), 0);
    std::ofstream(dir.path() + "/BROKEN.BMP") << "not a picture";
    EXPECT_EQ(draw(box, dc, 768, 20, "BROKEN.BMP", place), 0);
    ReleaseDC(box, dc);
}

int16_t gHookCommands[8];
int gHookCount = 0;
int16_t Hook(HWND, uint16_t message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return 0;
    bool ours = wParam == velhost::kFileHelp || wParam == velhost::kFileDialogStart;
    if (ours && gHookCount < 8) gHookCommands[gHookCount++] = static_cast<int16_t>(wParam);
    return wParam == velhost::kFileHelp || wParam == velhost::kFileDialogStart;
}

TEST_F(HostServices, TheFileDialogListsTheFilterAndFillsTheBuffer) {
    for (const char *name : {"B.TIF", "A.BMP", "C.TXT", "D.PCX"}) std::ofstream(dir.path() + "/" + name) << "x";
    char fileName[velhost::kFileNameBuffer] = "A.BMP";
    velhost::IconFileRequest request{};
    request.sixteen = 16;
    request.title = "KELP - Change Category Icon -- Sales";
    request.fileName = fileName;
    request.filter = "*.TIF,*.BMP,*.PCX";
    request.fileNameAgain = fileName;
    request.hook = Hook;
    gHookCount = 0;
    std::string caption;
    std::vector<std::string> items;
    Play({[&] {
              HWND d = GetActiveWindow();
              caption = WindowText(d);
              HWND list = GetDlgItem(d, velhost::kFileList);
              for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
                  char text[32] = {};
                  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                  items.push_back(text);
              }
              SendMessage(GetDlgItem(d, velhost::kFileHelp), BM_CLICK, 0, 0);
              SendMessage(list, LB_SETCURSEL, 2, 0);
              SendMessage(d, WM_COMMAND, velhost::kFileList, MAKELPARAM(list, LBN_DBLCLK));
          }});
    auto dialog = reinterpret_cast<FileDialog>(GetModuleProcByOrdinal(module, 48));
    EXPECT_EQ(dialog(0, 0, 0, &request), 1);
    EXPECT_EQ(caption, "KELP - Change Category Icon -- Sales");
    EXPECT_EQ(items, (std::vector<std::string>{"A.BMP", "B.TIF", "D.PCX"}));
    EXPECT_STREQ(fileName, "D.PCX");
    ASSERT_GE(gHookCount, 2);
    EXPECT_EQ(gHookCommands[0], velhost::kFileDialogStart);
    EXPECT_EQ(gHookCommands[1], velhost::kFileHelp);
    // Cancel leaves the buffer alone.
    Play({[] { InjectKey(VK_ESCAPE, 0); }});
    EXPECT_EQ(dialog(0, 0, 0, &request), 0);
    EXPECT_STREQ(fileName, "D.PCX");
}

}  // namespace
