// The help window: one modal window over one loaded help file, with three views.
//
// State model of the views:
//
//   start ──> Contents ──(Index)──────> Index
//     │         │  ▲                      │  ▲
//     │  (Description of a topic)  (Contents)│
//     │         v  │                      v  │
//     └──────> Description <──(Description of an entry)
//                 │  ▲
//                 └──┘ (Description of one of its links)
//
// - Contents lists every topic; Exit is enabled there in pick mode (and only there).
// - Description shows one topic, of the loaded file or, after a cross-reference was followed,
//   of another file ("foreign" mode). Foreign mode ends when a topic link of the loaded file is
//   opened, or when Contents or Index is chosen: then the user is asked whether to remain in the
//   other file, which then becomes the loaded one.
// - Index shows the loaded file's index.
// Entering a view reads its block (Description, Index) and releases the one before. A selection
// is one line carrying a link: Contents starts on the remembered topic, Description and Index on
// their first link line. Every drawing pass rebuilds `lineTable` for the lines on the page.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "help/help.h"
#include "help/velhelp.h"
#include "help/viewer/view_lines.h"
#include "help/viewer/viewer_codes.h"
#include "platform/platform.h"

namespace help {

// Ids of the help window and its dialogs.
enum HelpWindowId : uint16_t {
    kIdTextArea = 103,
    kIdScrollBar = 104,
    kIdLogo = 999,
    kIdContents = 100,
    kIdDescription = 101,
    kIdIndex = 102,
    kIdExit = 2,
    kCmdInfo = 19,
    kCmdOpen = 20,
    kCmdFirstFile = 10,  // 10 .. 18: reopen on help file (command - 10)
    kCmdLastFile = 18,
    // INFO dialog
    kIdInfoFullTitle = 1401,
    kIdInfoSubTitle = 1403,
    kIdInfoShortTitle = 1405,
    kIdInfoContact1 = 1407,
    kIdInfoContact2 = 1408,
    kIdInfoContact3 = 1409,
    kIdInfoCreated = 1411,
    kIdInfoRevised = 1413,
    // Open dialog
    kIdOpenList = 1502,
    kIdOpenHelp = 1504,
};

inline constexpr int kLineTableSize = 30;
inline constexpr int kNoLink = -1;

// What the library keeps between calls for as long as it stays loaded.
struct LibraryState {
    plat::HINSTANCE instance = 0;
    std::string helpDirectory;
    std::string lastPath;  // the file the last window showed
    bool pickMode = false;
    int rememberedTopic = 0;
};
LibraryState &Library();

enum class View { None, Contents, Description, Index };

// The fonts of the window, deleted with it.
struct WindowFonts {
    plat::HFONT bold = 0, normal = 0, italic = 0;
    int lineHeight = 16;  // the bold font's character height
    int margin = 8;       // its average character width
    int textHeight = 16;  // the normal font's character height
    ~WindowFonts();
};

struct HelpWindow {
    HelpWindow() = default;
    HelpWindow(const HelpWindow &) = delete;
    HelpWindow &operator=(const HelpWindow &) = delete;

    plat::HWND dialog = 0;
    std::string startPath;      // the file to load when the window starts
    int16_t requestedTopic = 0; // nonzero: open on the Description of this id
    int16_t pickResult = -1;
    bool ended = false;  // EndDialog has been called: nothing more is drawn or done
    bool subDialogStarted = false;  // the INFO or Open dialog got as far as its start
    std::vector<std::string> openNames;  // the files the Open dialog lists

    HelpFile file;
    View view = View::None;

    // Foreign mode: the description shown belongs to another help file.
    bool foreign = false;
    std::string foreignPath;
    std::string foreignShortTitle;
    HlxHeader foreignHeader{};
    int foreignTopic = -1;  // the shown topic's position in that file

    HlxTopic current{};  // the topic being described
    int shownTopic = -1;

    // The current view's block and what was read out of it.
    HelpBlock block;
    bool blockLocked = false;
    Description description;
    std::vector<std::string_view> wrapped;  // the description text laid out
    DescriptionShape shape;
    std::vector<IndexLine> indexLines;

    int topLine = 0;
    int scrollEnd = 0;
    int selectedLink = kNoLink;
    int selectedLine = -1;  // the selection's line in the view (topLine + selection offset)
    std::array<int, kLineTableSize> lineTable{};
    bool autoSelect = false;
    bool askToRemain = true;

    WindowFonts fonts;
    plat::RECT textArea{};  // in the window's client pixels
    plat::RECT logoBox{};

    int Page() const;
    void ReleaseBlock();
};

// Drawing (window_draw.cpp). Each gives 0 or the failure code.
uint16_t DrawView(HelpWindow &w, plat::HDC dc);
uint16_t Redraw(HelpWindow &w);  // through a context of its own
void DrawLogo(HelpWindow &w, plat::HDC dc);
void InvertSelection(HelpWindow &w, plat::HDC dc);
// Selects visible line v as a click there does; nothing when it carries no link.
void ClickLine(HelpWindow &w, int v);
uint16_t MeasureLineMetrics(HelpWindow &w);

// Commands (window_commands.cpp). Failures have been shown and have ended the window.
void ShowContents(HelpWindow &w, bool askFirst);
void ShowIndex(HelpWindow &w);
// Gives false when the Description could not be shown (a failure that ended the window).
bool ShowDescription(HelpWindow &w, bool draw);
void ExitWindow(HelpWindow &w);
// Ends the window after a failure: the code's box (kind 1), then close with -1.
void FailWindow(HelpWindow &w, uint16_t code);
// Ends the window with `code` (-1 failure, 0 normal, 1 .. 11 reopen on help file code - 1).
void EndWindow(HelpWindow &w, int16_t code);
void SetButtons(HelpWindow &w, bool contents, bool description, bool index);

// Scrolling and the keyboard (window_proc.cpp).
void Scroll(HelpWindow &w, uint16_t request, int position);

// Places a window in the middle of the screen, or over another window, kept on the screen.
void CentreOnScreen(plat::HWND window);
void CentreOver(plat::HWND window, plat::HWND over);

// The window's caption for a shown topic.
std::string DescriptionCaption(const HelpWindow &w);

}  // namespace help

// The exports of VELHELP.SYS (the entry point: help/velhelp.h).
VEL_EXPORT int16_t VELHELPDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                  plat::LPARAM lParam);
VEL_EXPORT int16_t VELHELPINFODLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                      plat::LPARAM lParam);
VEL_EXPORT int16_t VELHELPOPENDLGPROC(plat::HWND dialog, uint16_t message, plat::WPARAM wParam,
                                      plat::LPARAM lParam);
VEL_EXPORT plat::LRESULT VELHELPDLGSUBCLASS(plat::HWND control, uint16_t message,
                                            plat::WPARAM wParam, plat::LPARAM lParam);
