// VELHOST, the host's services a library imports by ordinal: picture drawing, the file dialog,
// the message and image services.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>

#include "catalogue/errorbox/errorbox.h"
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
    // Each pixel is blue, green, red, and a row's 6 bytes are filled up to 8 because rows are
    // multiples of four. The first array row is the bottom one, blue then white; the second is red
    // then green.
    const uint8_t rows[2][8] = {{255, 0, 0, 255, 255, 255, 0, 0}, {0, 0, 255, 0, 255, 0, 0, 0}};
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The file is 70 bytes long: 54 of headers, then two rows of 8. The pixels start at 54, right
    // after the headers.
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    // The height is positive, which is what makes the first stored row the bottom one.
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
    // The scratch directory becomes the current one, so tests can name pictures without a path. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ResetWindowing();
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        module = LoadModule("VELHOST");
        // Handles below 32 are error codes, as with LoadModule on Windows.
        ASSERT_GE(module, 32) << "VELHOST not found on VEL_PATH";
    }
    void TearDown() override {
        // The input provider holds a pointer to this fixture, so it must be gone before the
        // fixture is. The windows are reset while the module is still loaded.
        SetInputProvider(nullptr);
        ResetWindowing();
        FreeModule(module);
    }
    // Queues steps that stand for the user: each request for input runs one, and false says that
    // none are left. Steps often capture a test's local variables by reference, so they must run
    // before the test returns.
    void Play(std::vector<std::function<void()>> steps) {
        steps_.assign(steps.begin(), steps.end());
        SetInputProvider([this] {
            if (steps_.empty()) return false;
            // The step is copied and taken off the queue before it runs. If it leads to a further
            // request for input, that request gets the next step and not the same one again.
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
    // The other tests cast the pointers they get for these ordinals and call them unchecked, so a
    // missing one shows up here as a plain failure.
    for (uint16_t ordinal : {48, 52, 80, 90}) EXPECT_NE(GetModuleProcByOrdinal(module, ordinal), nullptr) << ordinal;
}

TEST_F(HostServices, ImageServiceCallsAreAcceptedAndWrittenToTheTranscript) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be removed before the test ends.
    SetTranscriptSink([&](const std::string &line) { lines.push_back(line); });
    auto images = reinterpret_cast<Images>(GetModuleProcByOrdinal(module, 52));
    uint8_t block[182] = {};
    EXPECT_EQ(images(1, 0x100, 0x1234, block), 1);
    EXPECT_EQ(images(0, 0x106, 0x10F, nullptr), 1);
    SetTranscriptSink(nullptr);
    // A pointer is written as the word "pointer" and null as 0, so the transcript doesn't change
    // with the address of the block.
    EXPECT_EQ(lines, (std::vector<std::string>{"host images 1 0x0100 0x1234 pointer", "host images 0 0x0106 0x010F 0"}));
}

// Without the switch the host declines, so that the catalogue shows its own box; with
// [VelHost] HostMessages=1 it shows its own message for the number and says so.
TEST_F(HostServices, AMessageByNumberIsTheCataloguesUnlessWinIniAsksForTheHosts) {
    auto message = reinterpret_cast<Message>(GetModuleProcByOrdinal(module, 80));
    // The handler answers every box with OK, so nothing waits for a user; the log records what was
    // shown.
    SetMessageBoxHandler([](const ShownMessageBox &) -> int16_t { return kIdOk; });
    ClearMessageBoxLog();
    struct Case {
        const char *value;  // of HostMessages, or null for none
        int16_t result;
    };
    // Only "1" turns the host's messages on; another word such as "yes" counts as off. A null
    // value removes the entry from WIN.INI. The result 0 means that the host declined.
    for (Case c : {Case{nullptr, 0}, Case{"0", 0}, Case{"yes", 0}, Case{"1", 1}}) {
        WriteProfileString("VelHost", "HostMessages", c.value);
        EXPECT_EQ(message(0, 23000 + 18, 22040, 16, 0), c.result) << (c.value ? c.value : "none");
    }
    SetMessageBoxHandler(nullptr);
    // Four calls were made but only the last may show a box, so one entry in the log also proves
    // that the three declined calls showed nothing.
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].caption, "VELHOST Message");
    EXPECT_EQ(MessageBoxLog()[0].text, "Message 23018: the table engine reported code 18.");
    // Only the icon bits are compared; the rest of the style is left open.
    EXPECT_EQ(MessageBoxLog()[0].style & kMbIconMask, kMbIconStop);
}

TEST_F(HostServices, APictureFileIsDrawnScaledIntoTheBox) {
    WriteBmp(dir.path() + "/LOGO.BMP");
    HWND box = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 100, 100, 40, 40, 0, 0, 0, 0);
    // Lets the box paint its white ground first. A paint still waiting could otherwise come after
    // the picture and cover it.
    PumpPendingMessages();
    auto draw = reinterpret_cast<DrawPicture>(GetModuleProcByOrdinal(module, 90));
    HDC dc = GetDC(box);
    // Left, top, width and height. Two picture pixels over 20 make each one a 10 x 10 square in
    // the box.
    int16_t place[4] = {0, 0, 20, 20};
    ASSERT_EQ(draw(box, dc, 768, 20, "logo.bmp", place), 1);  // found without regard to case
    // The probes at 2 and 17 lie well inside their squares, away from the border at 10, so how the
    // scaling treats edges doesn't matter.
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 17, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 2, 17), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 17, 17), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(255, 255, 255));  // outside the place: as it was
    EXPECT_EQ(draw(box, dc, 768, 20, "MISSING.BMP", place), 0);
    std::ofstream(dir.path() + "/BROKEN.BMP") << "not a picture";
    // The name is that of a picture but the content is not: the call gives 0, as it does for a
    // missing file.
    EXPECT_EQ(draw(box, dc, 768, 20, "BROKEN.BMP", place), 0);
    ReleaseDC(box, dc);
}

// Both paths of an engine failure through the catalogue's error box and this host: the
// catalogue's own box while the host declines, the host's box alone when WIN.INI asks for it.
TEST_F(HostServices, TheCataloguesErrorBoxGivesAnEngineCodeToTheHostWhenWinIniAsks) {
    // The catalogue's own box asks "Need Help?", and the answer No ends the matter there.
    SetMessageBoxHandler([](const ShownMessageBox &) -> int16_t { return kIdNo; });
    struct Case {
        const char *value;
        const char *caption, *text;
    };
    for (Case c : {Case{nullptr, "KELP Error", "ERROR CODE = 4012  Need Help?"},
                   Case{"1", "VELHOST Message", "Message 23018: the table engine reported code 18."}}) {
        WriteProfileString("VelHost", "HostMessages", c.value);
        ClearMessageBoxLog();
        // The same engine code, 18, reaches the user as 4012 in the catalogue's box or as 23018 in
        // the host's, depending on the switch.
        errorbox::ShowCatalogueError(0, 18, errorbox::kEngineCode, 1, 0);
        // Exactly one box each time: the catalogue must stay silent once the host has shown its
        // message.
        ASSERT_EQ(MessageBoxLog().size(), 1u) << c.caption;
        EXPECT_EQ(MessageBoxLog()[0].caption, c.caption);
        EXPECT_EQ(MessageBoxLog()[0].text, c.text);
    }
    SetMessageBoxHandler(nullptr);
}

// The pictures kelppics writes, one of each kind, drawn at twice their size: each box pixel
// is the picture's pixel under it, as SDL2_image reads the file.
TEST_F(HostServices, TifBmpAndPcxPicturesAreDrawnScaledToTheBox) {
    ASSERT_EQ(std::system(("'" VEL_BIN_DIR "/kelppics' '" + dir.path() + "' 3 >/dev/null").c_str()), 0);
    HWND box = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_WHITERECT, 100, 100, 80, 80, 0, 0, 0, 0);
    PumpPendingMessages();
    auto draw = reinterpret_cast<DrawPicture>(GetModuleProcByOrdinal(module, 90));
    for (const char *name : {"ICON01.TIF", "ICON02.BMP", "ICON03.PCX"}) {
        SDL_Surface *loaded = IMG_Load((dir.path() + "/" + name).c_str());
        ASSERT_NE(loaded, nullptr) << name;
        // Whatever format the file has, the copy holds one 32-bit value for a pixel, with red in
        // bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        SDL_Surface *source = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(source->w, 32);
        HDC dc = GetDC(box);
        // 32 pixels over 64 make every picture pixel a 2 x 2 block, starting at 4, 4.
        int16_t place[4] = {4, 4, 64, 64};
        ASSERT_EQ(draw(box, dc, 768, 20, name, place), 1) << name;
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The pitch is in bytes, so it is divided by 4 to step through 32-bit pixels; a
                // row may be longer than its 32 pixels.
                uint32_t p = static_cast<const uint32_t *>(source->pixels)[y * source->pitch / 4 + x];
                COLORREF want = RGB(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
                // Compares the lower right pixel of each block: picture pixel 5, 0 is looked for
                // at 4 + 10 + 1 = 15 across and 5 down. Counting the differences gives one failure
                // per picture instead of up to 1024.
                differing += GetPixel(dc, 4 + 2 * x + 1, 4 + 2 * y + 1) != want;
            }
        EXPECT_EQ(differing, 0) << name;
        EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255)) << name << ": outside the place, as it was";
        ReleaseDC(box, dc);
        SDL_FreeSurface(source);
    }
}

// What the hook saw: the commands it was given and the current directory at each.
struct HookCall {
    WPARAM command;
    std::string directory;
};
// The hook is a plain function without a pointer to the test, so its record is global. SetUp of
// the dialog tests clears it.
std::vector<HookCall> gHookCalls;
// Gives 1 for the two commands it records and 0 for everything else, which leaves those to the
// dialog.
int16_t Hook(HWND, uint16_t message, WPARAM wParam, LPARAM) {
    if (message != WM_COMMAND) return 0;
    bool ours = wParam == velhost::kFileHelp || wParam == velhost::kFileDialogStart;
    if (ours) gHookCalls.push_back({wParam, CurrentDirectory()});
    return ours;
}

// Reads the texts in the order the list shows them. LB_GETTEXT copies without knowing the size of
// the buffer, so an item has to be shorter than 256 characters.
std::vector<std::string> ListItems(HWND dialog, uint16_t id) {
    std::vector<std::string> items;
    HWND list = GetDlgItem(dialog, id);
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[256] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Double-clicks the item of a list of the dialog, as the list tells its dialog.
void DoubleClick(HWND dialog, uint16_t id, const std::string &item) {
    HWND list = GetDlgItem(dialog, id);
    // The search starts at the top, as -1 asks, and takes the first item that begins with the
    // text. An item whose text starts another one's must come first in the list to be hit.
    SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
    // The selection alone doesn't tell the dialog anything, so the notification is sent by hand:
    // the list in the low word, the double-click code in the high word.
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(list, LBN_DBLCLK));
}

class FileDialogTest : public HostServices {
protected:
    void SetUp() override {
        HostServices::SetUp();
        // Three names fit the request's patterns and C.TXT doesn't. ELSEWHERE/X is there just to
        // make its directory exist.
        for (const char *name : {"B.TIF", "A.BMP", "C.TXT", "D.PCX", "PICS/E.PCX", "PICS/F.TXT", "ELSEWHERE/X"})
            dir.Write(name, "x");
        // The caller's directory differs from that of the file named in the buffer, so the tests
        // can tell which of the two is current at a given moment.
        ASSERT_EQ(chdir((dir.path() + "/ELSEWHERE").c_str()), 0);
        std::snprintf(fileName, sizeof fileName, "%s/A.BMP", dir.path().c_str());
        request.sixteen = 16;
        request.title = "KELP - Change Category Icon -- Sales";
        request.fileName = fileName;
        request.filter = "*.TIF,*.BMP,*.PCX";
        // Both fields point at the same buffer, which belongs to the fixture and outlives the
        // call.
        request.fileNameAgain = fileName;
        request.hook = Hook;
        gHookCalls.clear();
        dialog = reinterpret_cast<FileDialog>(GetModuleProcByOrdinal(module, 48));
        // Refusals show a message box; answering it at once lets the running step go on.
        SetMessageBoxHandler([](const ShownMessageBox &) -> int16_t { return kIdOk; });
        ClearMessageBoxLog();
    }
    void TearDown() override {
        SetMessageBoxHandler(nullptr);
        HostServices::TearDown();
    }
    char fileName[velhost::kFileNameBuffer] = {};
    velhost::IconFileRequest request{};
    FileDialog dialog = nullptr;
};

TEST_F(FileDialogTest, ListsThePatternsFilesMovesThroughDirectoriesAndFillsTheBufferWithTheWholePath) {
    std::string caption, directoryText;
    std::vector<std::string> files, directories, subFiles;
    // The dialog call below doesn't return until the dialog closes. This step runs while it asks
    // for input, so the active window is the dialog.
    Play({[&] {
        HWND d = GetActiveWindow();
        caption = WindowText(d);
        files = ListItems(d, velhost::kFileList);
        directories = ListItems(d, velhost::kDirectoryList);
        directoryText = WindowText(GetDlgItem(d, velhost::kDirectoryText));
        // A click on Help reaches the hook and leaves the dialog open, as the steps after it need.
        SendMessage(GetDlgItem(d, velhost::kFileHelp), BM_CLICK, 0, 0);
        DoubleClick(d, velhost::kDirectoryList, "[PICS]");
        subFiles = ListItems(d, velhost::kFileList);
        // A double-click on a file accepts it and closes the dialog with 1.
        DoubleClick(d, velhost::kFileList, "E.PCX");
    }});
    EXPECT_EQ(dialog(0, 0, 0, &request), 1);
    EXPECT_EQ(caption, "KELP - Change Category Icon -- Sales");
    // C.TXT is left out by the filter, and the names come sorted although B.TIF was written first.
    EXPECT_EQ(files, (std::vector<std::string>{"A.BMP", "B.TIF", "D.PCX"}));
    EXPECT_EQ(directories, (std::vector<std::string>{"[..]", "[ELSEWHERE]", "[PICS]"}));
    EXPECT_EQ(directoryText, dir.path());
    EXPECT_EQ(subFiles, (std::vector<std::string>{"E.PCX"}));
    EXPECT_EQ(std::string(fileName), dir.path() + "/PICS/E.PCX");
    // The hook heard of the start in the caller's directory and of Help in the dialog's; the
    // caller's directory is current again afterwards.
    ASSERT_EQ(gHookCalls.size(), 2u);
    EXPECT_EQ(gHookCalls[0].command, velhost::kFileDialogStart);
    EXPECT_EQ(gHookCalls[0].directory, dir.path() + "/ELSEWHERE");
    EXPECT_EQ(gHookCalls[1].command, velhost::kFileHelp);
    EXPECT_EQ(gHookCalls[1].directory, dir.path());
    EXPECT_EQ(CurrentDirectory(), dir.path() + "/ELSEWHERE");
}

TEST_F(FileDialogTest, TypedNamesPatternsAndDirectoriesAndCancelLeavingTheBufferAlone) {
    std::vector<std::string> textFiles;
    std::string directoryText;
    size_t boxesAfterMissing = 0;
    Play({[&] {
              HWND d = GetActiveWindow();
              SetDlgItemText(d, velhost::kFileNameEdit, "NONE.BMP");
              SendMessage(d, WM_COMMAND, IDOK, 0);  // refused: the dialog stays
              // Counted right after the refusal, inside the step, so that a box from the later
              // entries couldn't hide a missing one here.
              boxesAfterMissing = MessageBoxLog().size();
              // A typed pattern takes the place of the request's filter: the list then holds C.TXT
              // and none of the pictures.
              SetDlgItemText(d, velhost::kFileNameEdit, "*.TXT");
              SendMessage(d, WM_COMMAND, IDOK, 0);
              textFiles = ListItems(d, velhost::kFileList);
              SetDlgItemText(d, velhost::kFileNameEdit, "pics");  // found without regard to case
              SendMessage(d, WM_COMMAND, IDOK, 0);
              directoryText = WindowText(GetDlgItem(d, velhost::kDirectoryText));
          },
          [] { InjectKey(VK_ESCAPE, 0); }});
    std::string before = fileName;
    // Escape is a step of its own, given when the dialog next asks for input. Cancelling gives 0
    // and restores the caller's directory although the dialog had moved into PICS.
    EXPECT_EQ(dialog(0, 0, 0, &request), 0);
    EXPECT_EQ(std::string(fileName), before);
    ASSERT_EQ(boxesAfterMissing, 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "NONE.BMP\nThe file does not exist.");
    EXPECT_EQ(textFiles, (std::vector<std::string>{"C.TXT"}));
    EXPECT_EQ(directoryText, dir.path() + "/PICS");
    EXPECT_EQ(CurrentDirectory(), dir.path() + "/ELSEWHERE");
}

// The catalogue keeps the path in 128 characters: a longer one is refused, not cut.
TEST_F(FileDialogTest, APathLongerThanTheCatalogueKeepsIsRefused) {
    // The two directory names make 123 characters with their slash, and the slash before them and
    // "/LONG.BMP" bring that to 133. The path is thus over 128 wherever the scratch directory
    // lies.
    std::string deep = "D" + std::string(60, 'x') + "/E" + std::string(60, 'y');
    // The file really exists, so its length is the only reason left to refuse it.
    dir.Write(deep + "/LONG.BMP", "x");
    std::string path = dir.path() + "/" + deep + "/LONG.BMP";
    ASSERT_GT(path.size(), velhost::kLongestChosenPath);
    Play({[&] {
              HWND d = GetActiveWindow();
              SetDlgItemText(d, velhost::kFileNameEdit, path.c_str());
              SendMessage(d, WM_COMMAND, IDOK, 0);
          },
          [] { InjectKey(VK_ESCAPE, 0); }});
    std::string before = fileName;
    // The refusal leaves the dialog open, so the Escape step ends it with 0 and the buffer keeps
    // its old path.
    EXPECT_EQ(dialog(0, 0, 0, &request), 0);
    EXPECT_EQ(std::string(fileName), before);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_NE(MessageBoxLog()[0].text.find("The path is longer than 128 characters."), std::string::npos)
        << MessageBoxLog()[0].text;
}

}  // namespace
